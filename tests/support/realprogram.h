#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>

// The built program as the tests that run it on a display see it from
// outside: its windows' captions, the screen it is given, how long it may
// take to show a change.
namespace RealProgram {

// The test screen, unless a test needs another.
constexpr QSize ScreenSize(1024, 768);

// The longest wait for the program to show a change or to end; the
// machine may be busy.
constexpr int WaitMs = 15000;
// The longest wait for the board of a program just started (the sanitized
// program, or one held by a debugger, starts slowly).
constexpr int StartWaitMs = 30000;

// The windows' captions. The win message carries the board's caption.
inline const QString BoardCaption = QStringLiteral("Trovana");
inline const QString HelpCaption = QStringLiteral("Informações");
inline const QString SplashCaption = QStringLiteral("Carregando ...");

// The Qt platform the program runs on, told by its memory map: the Qt
// library that each platform plugin brings with it, mapped only once the
// plugin is loaded. The plugin files themselves prove nothing: Qt maps each
// one for a moment while it reads their descriptions.
inline const char* const WaylandPlatformLibrary = "libQt6WaylandClient";
inline const char* const X11PlatformLibrary = "libQt6XcbQpa";

// What a graphics driver brings into a process: Mesa's EGL driver and its
// DRI drivers, the buffer manager and LLVM. The plain libEGL dispatcher
// that Qt Gui links is none of them.
inline const char* const GraphicsDriverLibraries[] = {"libEGL_mesa", "_dri.so", "libgbm", "libLLVM"};

// The title bar the program draws above each window where a Wayland
// compositor leaves title bars to it, in logical pixels, its bottom line
// included.
constexpr int DrawnTitleBarHeight = 38;

// The sizes of the buffers a Wayland client made, in device pixels, read
// from its WAYLAND_DEBUG=client trace (wl_shm_pool.create_buffer).
inline QList<QSize> WaylandBufferSizes(const QByteArray& trace)
{
    static const QRegularExpression created(
        QStringLiteral("create_buffer\\(new id wl_buffer[@#]\\d+, \\d+, (\\d+), (\\d+),"));
    QList<QSize> sizes;
    for (auto match = created.globalMatch(QString::fromLatin1(trace)); match.hasNext();) {
        const auto found = match.next();
        sizes << QSize(found.captured(1).toInt(), found.captured(2).toInt());
    }
    return sizes;
}

// A regular expression that matches this caption and nothing else.
inline QString CaptionPattern(const QString& caption)
{
    return QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$');
}

} // namespace RealProgram
