#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>

// What tests of the real program on Wayland look for in it.
namespace WaylandFacts {

// What a graphics driver brings into a process: Mesa's EGL driver and its
// DRI drivers, the buffer manager and LLVM. The plain libEGL dispatcher
// that Qt Gui links is none of them.
inline const char* const GraphicsDriverLibraries[] = {"libEGL_mesa", "_dri.so", "libgbm", "libLLVM"};

// The title bar the program draws above each window where a compositor
// leaves title bars to it, in logical pixels, its bottom line included.
constexpr int DrawnTitleBarHeight = 38;

// The sizes of the buffers a client made, in device pixels, read from its
// WAYLAND_DEBUG=client trace (wl_shm_pool.create_buffer).
inline QList<QSize> BufferSizes(const QByteArray& trace)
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

// Where the trace first shows a surface given this caption, or -1.
inline qsizetype TitleSetAt(const QByteArray& trace, const QString& caption)
{
    return trace.indexOf("set_title(\"" + caption.toUtf8() + "\")");
}
inline bool TitleSet(const QByteArray& trace, const QString& caption) { return TitleSetAt(trace, caption) >= 0; }

} // namespace WaylandFacts
