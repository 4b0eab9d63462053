#include "soakrun.h"

#include "testsettings.h"

#include <QFile>
#include <QGuiApplication>

#include <climits>
#include <utility>

#include <malloc.h>

namespace {

constexpr quint64 SuiteSeed = 20240605;

qint64 Setting(const TestSettings::TSetting& setting, qint64 fallback)
{
    const std::optional<quint64> value = TestSettings::Number(setting);
    return value && *value > 0 && *value <= quint64(LLONG_MAX) ? qint64(*value) : fallback;
}

QtMessageHandler PreviousHandler = nullptr;
QStringList CaughtWarnings;
bool WinMessageOnScreen = false;

// The offscreen platform has no window manager to hand a window's size limits
// to, and says so with this warning when a window of fixed size is shown: the
// win message, a message box, is such a window. The warning says nothing
// about the program, and the platform it runs on (xcb) does hand the limits
// on. It passes only while a win message is open; any other warning, and this
// one at any other moment, fails the soak.
const char* const OffscreenSizeHints = "This plugin does not support propagateSizeHints()";

void FailOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && WinMessageOnScreen && message == QLatin1String(OffscreenSizeHints)
        && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        CaughtWarnings << message;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

} // namespace

bool FullRun() { return TestSettings::IsOn(TestSettings::SoakFull); }

quint64 Seed() { return TestSettings::Number(TestSettings::SoakSeed).value_or(SuiteSeed); }

// The suite's sizes keep each variant of the whole program within a couple of
// minutes on a small machine; the sanitized build plays fewer games, as it
// does not judge resident memory (see memoryStaysFlat).
qint64 EventCount() { return Setting(TestSettings::SoakEvents, FullRun() ? 1'000'000 : 100'000); }
qint64 GameCount() { return Setting(TestSettings::SoakGames, FullRun() ? 10'000 : Sanitized ? 1'000 : 4'000); }

qint64 ResidentKilobytes()
{
    // What the allocator holds free goes back to the system first, so that
    // the reading shows what is really in use.
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read by hand: the reading must bring in nothing of its own. A regular
    // expression here loads Qt's expression engine on the first reading,
    // half a megabyte that then shows as growth of the program.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kilobytes = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kilobytes : -1;
        }
    }
    return -1;
}

void InstallWarningCatcher()
{
    CaughtWarnings.clear();
    PreviousHandler = qInstallMessageHandler(FailOnWarnings);
}

void RemoveWarningCatcher() { qInstallMessageHandler(PreviousHandler); }

QStringList TakeCaughtWarnings() { return std::exchange(CaughtWarnings, {}); }
bool WarningsCaught() { return !CaughtWarnings.isEmpty(); }
QString CaughtWarningsText() { return CaughtWarnings.join(" | "); }
void SetWinMessageOnScreen(bool open) { WinMessageOnScreen = open; }
