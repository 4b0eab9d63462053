#pragma once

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
// The splash window's client area.
constexpr QSize SplashSize(172, 69);

// The Qt platform the program runs on, told by its memory map: the Qt
// library that each platform plugin brings with it, mapped only once the
// plugin is loaded. The plugin files themselves prove nothing: Qt maps each
// one for a moment while it reads their descriptions.
inline const char* const WaylandPlatformLibrary = "libQt6WaylandClient";
inline const char* const X11PlatformLibrary = "libQt6XcbQpa";

// A regular expression that matches this caption and nothing else.
inline QString CaptionPattern(const QString& caption)
{
    return QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$');
}

} // namespace RealProgram
