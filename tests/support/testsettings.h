#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <optional>

// Every setting that the tests take from the environment, read here and
// nowhere else; tests/README.md lists them, each with an example. Their
// names follow one scheme: TROVANA_TEST_, then the group or the thing they
// belong to, then what they set. A setting that had another name before
// still answers to it, and says its new name when it is used.
namespace TestSettings {

struct TSetting {
    const char* Name;
    const char* FormerName = nullptr;
};

// Set by CTest. The program under test, for every test of the real program:
// the game as it ships, or the sanitized one.
inline constexpr TSetting Executable{"TROVANA_TEST_EXECUTABLE", "TROVANA_EXECUTABLE"};
// The virtual pointer client of the Wayland sessions (wlclick).
inline constexpr TSetting WlClick{"TROVANA_TEST_WLCLICK", "TROVANA_WLCLICK"};
// The window manager that tells a window's frame only once the window is
// mapped (latewm), for tst_windowplaces.
inline constexpr TSetting LateWm{"TROVANA_TEST_LATEWM", "TROVANA_LATEWM"};
// The library that holds Qt's Wayland reading thread back (latereader), for
// tst_waylandexit.
inline constexpr TSetting LateReader{"TROVANA_TEST_LATEREADER"};
// Set by scripts/in-release.sh. The account that the Wayland sessions'
// programs run as when the tests run as root where no user namespace can be
// made (in a chroot).
inline constexpr TSetting User{"TROVANA_TEST_USER"};

// Faces hidden from the font system for a run of tst_helplines, by family,
// separated by commas: a system that lacks them.
inline constexpr TSetting HelpHiddenFaces{"TROVANA_TEST_HELP_HIDDEN_FACES"};

// Set by a person. The board's soak (tst_soak): the long run, the seed to
// replay, the number of random events and of whole games.
inline constexpr TSetting SoakFull{"TROVANA_TEST_SOAK_FULL", "TROVANA_SOAK_FULL"};
inline constexpr TSetting SoakSeed{"TROVANA_TEST_SOAK_SEED", "TROVANA_SOAK_SEED"};
inline constexpr TSetting SoakEvents{"TROVANA_TEST_SOAK_EVENTS", "TROVANA_SOAK_EVENTS"};
inline constexpr TSetting SoakGames{"TROVANA_TEST_SOAK_GAMES", "TROVANA_SOAK_GAMES"};
// The random session at the real program (tst_realsoak, tst_waylandsoak):
// the seed to replay, its number of events, every event shown as it is sent.
inline constexpr TSetting RealSoakSeed{"TROVANA_TEST_REALSOAK_SEED", "REALSOAK_SEED"};
inline constexpr TSetting RealSoakEvents{"TROVANA_TEST_REALSOAK_EVENTS", "REALSOAK_EVENTS"};
inline constexpr TSetting RealSoakTrace{"TROVANA_TEST_REALSOAK_TRACE", "REALSOAK_TRACE"};
// Where the tests that can keep pictures for a person to look at keep them.
inline constexpr TSetting SavePrefix{"TROVANA_TEST_SAVE_PREFIX"};

// The setting's text; empty when it is not set.
inline QString Text(const TSetting& setting)
{
    if (qEnvironmentVariableIsSet(setting.Name) || !setting.FormerName
        || !qEnvironmentVariableIsSet(setting.FormerName))
        return qEnvironmentVariable(setting.Name);
    static QSet<QByteArray> told;
    if (!told.contains(setting.FormerName)) {
        told.insert(setting.FormerName);
        qInfo("%s is now called %s", setting.FormerName, setting.Name);
    }
    return qEnvironmentVariable(setting.FormerName);
}

// A whole number, or nothing when the setting is not set or is no number.
inline std::optional<quint64> Number(const TSetting& setting)
{
    bool ok = false;
    const quint64 value = Text(setting).toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// On when set to anything but 0.
inline bool IsOn(const TSetting& setting)
{
    const QString text = Text(setting);
    return !text.isEmpty() && text != QLatin1String("0");
}

// Where to keep a picture of `what`: the prefix, the test program's name and
// `what` ("/tmp/trovana-tst_realwindow-after-try.png"), or nothing when no
// prefix is set.
inline QString SavedPicture(const QString& what)
{
    const QString prefix = Text(SavePrefix);
    if (prefix.isEmpty())
        return {};
    return prefix + QCoreApplication::applicationName() + QLatin1Char('-') + what + QStringLiteral(".png");
}

} // namespace TestSettings
