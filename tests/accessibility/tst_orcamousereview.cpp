// What Orca itself says when the pointer rests on the running board, with
// its mouse review on: Orca runs with its own settings in a private folder,
// and what it speaks is read from its debug log ("SPEECH OUTPUT" lines); no
// speech server and no sound are needed. The board runs under a window
// manager or without one, as this Orca finds the window under the pointer.
//
// The test functions run in order and play one game: the start, a try
// submitted, giving up. The try repeats a colour, so it never wins.
//
// Run it inside its own session bus: dbus-run-session -- tst_orcamousereview.

#include "atspitree.h"
#include "boardcolours.h"
#include "boardgeometry.h"
#include "endprocesses.h"
#include "orcadebuglog.h"
#include "realprogram.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

using namespace Board;

namespace {

// The longest wait for Orca to start, and for the program beside it to show
// a change. Orca under Python is slow to start and to read the bus on a busy
// machine, and slows the program it reads.
constexpr int OrcaWaitMs = 60000;
// All the tries to start Orca together, waits for other Orcas included: a
// start that fails is still reported well within Qt Test's time for a test
// function (five minutes), which keeps Orca's log.
constexpr int OrcaStartBudgetMs = 120000;
// The longest wait for Orca's review of one point, and how long each move
// waits before the pointer moves again. A point that is never reviewed fails
// its test function at once, within Qt Test's time.
constexpr int ReviewWaitMs = 30000;
constexpr int NudgeWaitMs = 5000;

using namespace BarShape;

// Orca's settings: mouse review on, the rest as Orca has them. Orca up to 49
// reads them from user-settings.conf in its data folder; from Orca 50 on,
// from GSettings: here a key file in the private configuration folder.
constexpr const char* OrcaSettings = R"({
  "general": {"enableMouseReview": true, "startingProfile": ["Default", "default"],
              "activeProfile": ["Default", "default"]},
  "pronunciations": {}, "keybindings": {},
  "profiles": {"default": {"profile": ["Default", "default"], "enableMouseReview": true}}
})";
constexpr const char* OrcaGSettings = "[org/gnome/orca/default/mouse-review]\nenabled=true\n";

// The desktop this Orca needs to find the board under the pointer. Orca up
// to 49, and any Orca on at-spi2-core before 2.60, asks the window manager
// (Wnck, through its list of windows): the board runs under one. Orca 50 and
// later on at-spi2-core 2.60 and later take the pointer from AT-SPI's own
// device, which on X names the program that made the window straight under
// the root window there: under a window manager that puts each window in a
// frame of its own, as openbox does, that is the manager, never the board,
// so the board runs without one. Orca 43 prints its version alone; later
// ones "Orca version 51.1, AT-SPI2 version: 2.62.1".
TWindowManager WindowManagerForOrca()
{
    // Asked away from the session, so that nothing Orca loads for it
    // reaches the session's buses or a display.
    QProcessEnvironment alone = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        alone.remove(QLatin1String(variable));
    QProcess orca;
    orca.setProcessEnvironment(alone);
    orca.start(QStringLiteral("orca"), {QStringLiteral("--version")});
    orca.waitForFinished(OrcaWaitMs);
    static const QRegularExpression versions(
        QStringLiteral("Orca version (\\d+)\\.\\S*, AT-SPI2 version: 2\\.(\\d+)\\."));
    const auto match = versions.match(QString::fromLocal8Bit(orca.readAllStandardOutput()));
    const bool deviceFindsWindow
        = match.hasMatch() && match.captured(1).toInt() >= 50 && match.captured(2).toInt() >= 60;
    return deviceFindsWindow ? TWindowManager::None : TWindowManager::Started;
}

bool WriteFile(const QString& path, const char* text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(text) >= 0;
}

} // namespace

// A check of what Orca says that failed ends the test function there: the
// points after it would each wait for Orca in vain.
#define CHECK_SPOKEN(client, name)                                                                                     \
    do {                                                                                                               \
        CheckSpoken(client, name);                                                                                     \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class TOrcaMouseReviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void atStart();
    void afterTry();
    void afterGivingUp();
    void cleanup();
    void cleanupTestCase();

private:
    bool Press(QPoint client) const { return desktop_->Press(client); }
    QImage View() const { return desktop_->View(); }
    bool StartOrca();
    // Rests the pointer on a place of the board and returns what Orca says
    // of the object it finds there: the last thing it speaks for that move.
    QString SpokenAt(QPoint client);
    // Checks what Orca says at a place: the object's name first.
    void CheckSpoken(QPoint client, const QString& name);

    std::unique_ptr<TSpeakingDesktop> desktop_;
    std::unique_ptr<QProcess> orca_;
    std::unique_ptr<QTemporaryDir> orcaHome_;
    std::unique_ptr<TOrcaDebugLog> orcaLog_;
    bool keepLog_ = false;
};

// Orca runs once for a user: one started while another runs (another
// test's, on this machine) says so and ends. This one then waits for the
// other to end and starts again.
bool TOrcaMouseReviewTest::StartOrca()
{
    QProcessEnvironment private_;
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        private_.insert(QLatin1String(folder), orcaHome_->filePath(QLatin1String(folder)));
    // Settings read from and written to the private folders alone, never to
    // the user's own.
    private_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // Roles spoken in English, whatever the machine's language.
    private_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    private_.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    // No speech server: Orca logs what it would say and says nothing.
    private_.insert(QStringLiteral("SPEECHD_ADDRESS"),
                    QStringLiteral("unix_socket:") + orcaHome_->filePath(QStringLiteral("no-speech-server")));
    const QString uid = QString::number(getuid());
    const QDeadlineTimer budget(OrcaStartBudgetMs);
    for (int attempt = 1; !budget.hasExpired(); ++attempt) {
        const int from = orcaLog_->LineCount();
        orca_ = desktop_->Session().Start(QStringLiteral("orca"), {QStringLiteral("--debug-file"), orcaLog_->Path()},
                                          private_);
        const auto started = [&] { return orca_->state() != QProcess::Running || orcaLog_->Listening(from); };
        if (!QTest::qWaitFor(started, int(qMin<qint64>(OrcaWaitMs, budget.remainingTime()))))
            return false;
        if (orca_->state() == QProcess::Running)
            return true;
        qInfo("Orca did not start (%s); waiting for other Orcas of this user to end.",
              orca_->readAllStandardOutput().trimmed().constData());
        const auto othersGone = [&] {
            QProcess search;
            search.start(QStringLiteral("pgrep"),
                         {QStringLiteral("-u"), uid, QStringLiteral("-x"), QStringLiteral("orca")});
            search.waitForFinished(5000);
            return search.exitCode() == 1;
        };
        if (!QTest::qWaitFor(othersGone, int(budget.remainingTime())))
            return false;
        // Two tests that found each other's Orca start again at different
        // moments, not together once more.
        QTest::qWait(100 * attempt * (getpid() % 7));
    }
    return false;
}

QString TOrcaMouseReviewTest::SpokenAt(QPoint client)
{
    // Orca reviews the pointer when it moves; should a move go unnoticed
    // (Orca not ready for the window yet), the pointer moves one pixel and
    // back until Orca reviews it. Both places lie on the same object, so a
    // late review of either one counts.
    const int from = orcaLog_->LineCount();
    const QDeadlineTimer deadline(ReviewWaitMs);
    for (int nudge = 0; !deadline.hasExpired(); nudge = 1 - nudge) {
        const QPoint screen = desktop_->OnScreen(client) + QPoint(nudge, 0);
        if (!desktop_->Session().Run(
                QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())}))
            return QStringLiteral("(the pointer did not move)");
        QStringList review;
        const auto reviewed = [&] {
            for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0)}) {
                review = orcaLog_->ReviewAt(from, desktop_->OnScreen(client) + shift, client + shift);
                if (!review.isEmpty())
                    return true;
            }
            return false;
        };
        if (!QTest::qWaitFor(reviewed, int(qMin<qint64>(NudgeWaitMs, deadline.remainingTime()))))
            continue;
        const QString spoken = TOrcaDebugLog::LastSpoken(review);
        return spoken.isNull() ? QStringLiteral("(silent)") : spoken;
    }
    return QStringLiteral("(Orca did not review the pointer)");
}

void TOrcaMouseReviewTest::CheckSpoken(QPoint client, const QString& name)
{
    const QString spoken = SpokenAt(client);
    qInfo("At (%d, %d) Orca says: %s", client.x(), client.y(), qPrintable(spoken));
    QVERIFY2(spoken.startsWith(name + QLatin1Char(' ')) || spoken.startsWith(name + QStringLiteral(", selecionada ")),
             qPrintable(QStringLiteral("Orca says \"%1\" where the screen shows \"%2\"").arg(spoken, name)));
}

void TOrcaMouseReviewTest::initTestCase()
{
    QString error;
    desktop_ = TSpeakingDesktop::Start(WindowManagerForOrca(), error);
    QVERIFY2(desktop_, qPrintable(error));
    QVERIFY2(desktop_->StartGame(error), qPrintable(error));
    // Orca starts once the game is on the bus.

    orcaHome_ = std::make_unique<QTemporaryDir>();
    QVERIFY(orcaHome_->isValid());
    QVERIFY(WriteFile(orcaHome_->filePath(QStringLiteral("XDG_DATA_HOME/orca/user-settings.conf")), OrcaSettings));
    QVERIFY(WriteFile(orcaHome_->filePath(QStringLiteral("XDG_CONFIG_HOME/glib-2.0/settings/keyfile")), OrcaGSettings));
    orcaLog_ = std::make_unique<TOrcaDebugLog>();
    QVERIFY2(!orcaLog_->Path().isEmpty(), "no terminal for Orca's log");
    // A start that fails keeps Orca's log too.
    keepLog_ = true;
    QVERIFY2(StartOrca(), "Orca did not start");
    keepLog_ = false;
}

// The issue's points: the bar's colours and an entry slot over the rows,
// then a row's peg and the lid elsewhere.
void TOrcaMouseReviewTest::atStart()
{
    CHECK_SPOKEN(Middle(ColourShapeAt(1, Red)), QStringLiteral("Cor ") + BarWord(Red));
    CHECK_SPOKEN(Middle(ColourShapeAt(1, Aqua)), QStringLiteral("Cor ") + BarWord(Aqua));
    CHECK_SPOKEN(Middle(EntrySlot(1, 1)), QStringLiteral("Tentativa, casa 1: vazia"));
    CHECK_SPOKEN(Middle(Peg(3, 1)), QStringLiteral("Linha 3, peça 1: vazio"));
    CHECK_SPOKEN(Middle(HiddenPeg(2)), QStringLiteral("Tampa"));
}

// A played peg and a mark, then the bar and the entry row a row higher.
void TOrcaMouseReviewTest::afterTry()
{
    const int shapes[SlotCount] = {Red, Red, Yellow, Aqua};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        QVERIFY(Press(Middle(EntrySlot(1, slot))));
        QVERIFY(Press(Middle(ColourShapeAt(1, shapes[slot - 1]))));
    }
    QVERIFY(Press(Middle(SubmeterButton)));
    // The try is on the board once its last peg is painted; its colours
    // leave two hidden colours at most, so one slot at least earns a mark.
    QImage view;
    QTRY_COMPARE_WITH_TIMEOUT(QColor(ColourSeenAt(view = View(), Middle(Peg(1, 4)))),
                              QColor(CodeColours[ColourBarShapes[Aqua].Code].Rgb), OrcaWaitMs);
    int marked = 0;
    for (int hole = 1; hole <= SlotCount && !marked; ++hole) {
        const QRgb fill = ColourSeenAt(view, Middle(Hole(1, hole)));
        if (fill == BlackRgb || fill == WhiteRgb)
            marked = hole;
    }
    QVERIFY2(marked, "no mark on the board");

    CHECK_SPOKEN(Middle(Peg(1, 1)), QStringLiteral("Linha 1, peça 1: ") + BarWord(Red));
    CHECK_SPOKEN(Middle(Hole(1, marked)),
                 QStringLiteral("Linha 1, furo %1: %2")
                     .arg(marked)
                     .arg(SpokenFillWord(ColourSeenAt(view, Middle(Hole(1, marked))), "")));
    CHECK_SPOKEN(Middle(ColourShapeAt(2, Aqua)), QStringLiteral("Cor ") + BarWord(Aqua));
    CHECK_SPOKEN(Middle(EntrySlot(2, 1)), QStringLiteral("Tentativa, casa 1: vazia"));
}

// The code uncovered: the hidden pegs under the pointer, and the row where
// the entry row stood.
void TOrcaMouseReviewTest::afterGivingUp()
{
    QVERIFY(Press(Middle(DesistirButton)));
    QImage view;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            view = View();
            return !SpokenFillWord(ColourSeenAt(view, Middle(HiddenPeg(1))), "").startsWith(QLatin1Char('#'));
        }(),
        OrcaWaitMs);
    CHECK_SPOKEN(Middle(HiddenPeg(1)),
                 QStringLiteral("Segredo, peça 1: ") + SpokenFillWord(ColourSeenAt(view, Middle(HiddenPeg(1))), ""));
    CHECK_SPOKEN(Middle(EntrySlot(2, 1)), QStringLiteral("Linha 2, peça 1: vazio"));
}

void TOrcaMouseReviewTest::cleanup() { keepLog_ = keepLog_ || QTest::currentTestFailed(); }

void TOrcaMouseReviewTest::cleanupTestCase()
{
    // Orca takes its time to leave.
    EndProcesses({orca_.get()}, 10000);
    desktop_.reset();
    // After a failure Orca's log stays beside the test, to read what it did.
    if (orcaLog_ && keepLog_) {
        QFile kept(QStringLiteral("tst_orcamousereview-orca.log"));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(orcaLog_->LinesFrom(0).join(QLatin1Char('\n')).toUtf8());
    }
    orcaLog_.reset();
}

QTEST_GUILESS_MAIN(TOrcaMouseReviewTest)
#include "tst_orcamousereview.moc"
