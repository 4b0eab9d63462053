#pragma once

#include "testsettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// The built program as the tests that run it on a display see it from
// outside: its windows' captions, the screen it is given, how long it may
// take to show a change.
namespace RealProgram {

// The test screen, unless a test needs another.
constexpr QSize ScreenSize(1024, 768);

// The longest wait for the program to show a change or to end; the
// machine may be busy.
constexpr int ChangeWaitMs = 15000;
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

// The program under test: the build names it in TROVANA_TEST_EXECUTABLE for
// every test of the real program, the game as it ships or the sanitized one.
inline QString Executable() { return TestSettings::Text(TestSettings::Executable); }

// Why Executable() cannot be started, or nothing.
inline QString ExecutableProblem()
{
    if (Executable().isEmpty())
        return QStringLiteral("TROVANA_TEST_EXECUTABLE is not set: run the test through ctest");
    if (!QFileInfo(Executable()).isExecutable())
        return QStringLiteral("TROVANA_TEST_EXECUTABLE names no program: %1 (is it built?)").arg(Executable());
    return {};
}

// The hidden code of the last game the program started, by colour code, from
// the log of the sanitized test program ("presslog <ms> code - 1 2 3 4");
// nothing if the log holds none.
inline std::optional<std::array<int, 4>> LastHiddenCode(const QString& log)
{
    static const QRegularExpression line(QStringLiteral("^presslog \\d+ code - (\\d) (\\d) (\\d) (\\d)$"),
                                         QRegularExpression::MultilineOption);
    std::optional<std::array<int, 4>> last;
    for (auto match = line.globalMatch(log); match.hasNext();) {
        const auto found = match.next();
        last = std::array<int, 4>{};
        for (int slot = 0; slot < 4; ++slot)
            (*last)[size_t(slot)] = found.captured(slot + 1).toInt();
    }
    return last;
}

// A regular expression that matches this caption and nothing else.
inline QString CaptionPattern(const QString& caption)
{
    return QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$');
}

} // namespace RealProgram

// Fails the test at once if the program under test cannot be started (a
// test's own QTest gives QVERIFY2: this header stays free of Qt Test, for the
// benchmark's yardstick).
#define QVERIFY_EXECUTABLE()                                                                                           \
    QVERIFY2(RealProgram::ExecutableProblem().isEmpty(), qPrintable(RealProgram::ExecutableProblem()))
