// A long random session in a real window under a window manager, on the
// sanitized build: presses plain and not, double clicks, the buttons'
// letters, Enter, Esc, Space, Tab, the window manager's close requests, with
// short pauses or none between them, and the click on "Ajuda" with a letter
// right behind it. The program may leave (Alt+S, "Sair", a close request on
// the board); it is then started again.
//
// It passes when every run of the program ends with exit code 0 and nothing
// from the sanitizers, nothing hangs, there is never more than one help
// window, and at every checkpoint the board shows a game as the rules say:
// the colour bar above the current row with the entry row over it, or,
// once a game has ended, neither.
//
// The seed is printed; REALSOAK_SEED=<seed> replays a run, REALSOAK_EVENTS
// sets its length.
#include "boardgeometry.h"
#include "realgame.h"
#include "waituntil.h"
#include "xsession.h"

#include <QtTest>

#include <functional>
#include <random>

using namespace Board;

namespace {

constexpr int WaitMs = 15000;
constexpr QSize ScreenSize(1024, 768);
constexpr int EventsBetweenCheckpoints = 40;
const QString HelpCaption = QStringLiteral("Informações");
const QString BoardCaption = QStringLiteral("Trovana"); // the win message's caption too

quint32 SettingOr(const char* name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

class TRealSoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomSession();

private:
    struct TEventKind {
        const char* name;
        int share; // out of the sum of all shares
        std::function<bool()> send;
    };

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    QString Pick(const QStringList& choices) { return choices.at(Below(int(choices.size()))); }
    QPoint ScreenPoint(QPoint client) const { return game_->OnScreen(client); }
    QStringList MoveTo(QPoint client) const
    {
        const QPoint at = ScreenPoint(client);
        return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    }
    // Somewhere that reacts to a press, at the row last seen, or anywhere.
    QPoint ReactivePlace();
    QList<TEventKind> EventKinds();

    // Restarts the program if it has ended, after checking how it ended.
    void CheckEndAndRestart();
    // Closes what stands over the board, checks the board, starts a new game.
    void Checkpoint();
    void CloseModalWindows();

    std::mt19937 random_;
    std::unique_ptr<TXSession> session_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<TRealGame> game_;
    QString program_;
    int knownRow_ = 1;
    int runs_ = 0;
    int checkpoints_ = 0;
};

void TRealSoakTest::initTestCase()
{
    program_ = qEnvironmentVariable("TROVANA_EXECUTABLE");
    QVERIFY2(!program_.isEmpty(), "TROVANA_EXECUTABLE names no program");
    session_ = std::make_unique<TXSession>(ScreenSize.width(), ScreenSize.height());
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    windowManager_ = session_->StartWindowManager();
    QVERIFY2(windowManager_, "openbox did not come up");
    game_ = std::make_unique<TRealGame>(*session_);
}

QPoint TRealSoakTest::ReactivePlace()
{
    switch (Below(6)) {
    case 0:
    case 1:
        return Middle(ColourShapeAt(knownRow_, Below(6)));
    case 2:
    case 3:
        return Middle(EntrySlot(knownRow_, 1 + Below(SlotCount)));
    case 4: {
        const QRect buttons[] = {NovoJogoButton, SubmeterButton, DesistirButton, HelpButton};
        return Middle(buttons[Below(4)]);
    }
    default:
        return {Below(ClientSize.width()), Below(ClientSize.height())};
    }
}

QList<TRealSoakTest::TEventKind> TRealSoakTest::EventKinds()
{
    const auto tool = [this](const QStringList& arguments) { return game_->XDoTool(arguments); };
    const auto closeFirst = [this](const QString& caption) {
        const QList<qulonglong> windows = game_->Windows(caption);
        return windows.isEmpty() || session_->RequestClose(windows.last());
    };
    return {
        {"plain press", 40, [=, this] { return tool(MoveTo(ReactivePlace()) << QStringLiteral("click") << QStringLiteral("1")); }},
        {"press with another button", 4,
         [=, this] { return tool(MoveTo(ReactivePlace()) << QStringLiteral("click") << Pick({"2", "3"})); }},
        {"press with a key held", 5,
         [=, this] {
             const QString key = Pick({"shift", "ctrl", "alt"});
             return tool(MoveTo(ReactivePlace()) << QStringLiteral("keydown") << key << QStringLiteral("click")
                                                 << QStringLiteral("1") << QStringLiteral("keyup") << key);
         }},
        {"double click", 5,
         [=, this] {
             return tool(MoveTo(ReactivePlace()) << QStringLiteral("click") << QStringLiteral("--repeat")
                                                 << QStringLiteral("2") << QStringLiteral("--delay")
                                                 << QStringLiteral("20") << QStringLiteral("1"));
         }},
        {"press on Submeter", 8,
         [=, this] { return tool(MoveTo(Middle(SubmeterButton)) << QStringLiteral("click") << QStringLiteral("1")); }},
        {"letter", 10, [=, this] { return tool({QStringLiteral("key"), Pick({"alt+n", "alt+d", "alt+d", "alt+x"})}); }},
        {"Alt+S", 2, [=, this] { return tool({QStringLiteral("key"), QStringLiteral("alt+s")}); }},
        {"key", 10, [=, this] { return tool({QStringLiteral("key"), Pick({"Return", "Escape", "space", "Tab"})}); }},
        {"Ajuda and a letter at once", 4,
         [=, this] {
             return tool(MoveTo(Middle(HelpButton)) << QStringLiteral("click") << QStringLiteral("1")
                                                     << QStringLiteral("key") << Pick({"alt+s", "alt+n", "alt+d"}));
         }},
        {"close request on the help window", 4, [=, this] { return closeFirst(HelpCaption); }},
        {"close request on the win message or board", 1, [=, this] { return closeFirst(BoardCaption); }},
    };
}

void TRealSoakTest::CheckEndAndRestart()
{
    if (game_->IsRunning())
        return;
    const std::optional<int> exitCode = game_->WaitForExit(WaitMs);
    QVERIFY2(exitCode.has_value(), qPrintable(QStringLiteral("the program crashed: ") + game_->Log()));
    QVERIFY2(*exitCode == 0, qPrintable(QStringLiteral("exit code %1: %2").arg(*exitCode).arg(game_->Log())));
    QVERIFY2(game_->SanitizerReports().isEmpty(), qPrintable(game_->Log()));
    QVERIFY2(game_->Start(program_), qPrintable(game_->Error()));
    ++runs_;
    knownRow_ = 1;
}

void TRealSoakTest::CloseModalWindows()
{
    for (int round = 0; round < 20; ++round) {
        QList<qulonglong> open = game_->Windows(HelpCaption);
        for (qulonglong window : game_->Windows(BoardCaption)) {
            if (window != game_->Board())
                open << window;
        }
        if (open.isEmpty())
            return;
        for (qulonglong window : open)
            session_->RequestClose(window);
        QTest::qWait(100);
    }
    QFAIL("a modal window does not close");
}

void TRealSoakTest::Checkpoint()
{
    ++checkpoints_;
    CheckEndAndRestart();
    if (QTest::currentTestFailed())
        return;
    CloseModalWindows();
    if (QTest::currentTestFailed() || !game_->IsRunning())
        return;
    // The board shows the game as it stands: the colour bar above the current
    // row with the entry row over it, or neither once the game has ended.
    QImage seen;
    const QStringList wrong = WaitUntilSeen(
        [this] { return game_->View(); },
        [this](const QImage& view) {
            if (TRealGame::CurrentRow(view) || !game_->IsRunning())
                return QStringList();
            return QStringList{QStringLiteral("the board shows no clear current row")};
        },
        WaitMs, seen, QStringLiteral("realsoak"));
    if (!game_->IsRunning())
        return;
    QVERIFY_NOTHING_WRONG(wrong);
    // A new game shows at once: the program still takes input.
    QVERIFY(game_->Press(Middle(NovoJogoButton)));
    QTRY_VERIFY_WITH_TIMEOUT(TRealGame::CurrentRow(game_->View()) == std::optional<int>(1) || !game_->IsRunning(),
                             WaitMs);
    knownRow_ = 1;
}

void TRealSoakTest::randomSession()
{
    const quint32 seed = SettingOr("REALSOAK_SEED", 20261216);
    const int events = int(SettingOr("REALSOAK_EVENTS", 800));
    qInfo("Seed %u, %d events (replay with REALSOAK_SEED=%u REALSOAK_EVENTS=%d)", seed, events, seed, events);
    random_.seed(seed);
    const QList<TEventKind> kinds = EventKinds();
    std::vector<int> shares;
    for (const TEventKind& kind : kinds)
        shares.push_back(kind.share);
    std::discrete_distribution<int> pickKind(shares.begin(), shares.end());

    QElapsedTimer clock;
    clock.start();
    QVERIFY2(game_->Start(program_), qPrintable(game_->Error()));
    ++runs_;
    for (int event = 1; event <= events; ++event) {
        const TEventKind& kind = kinds.at(pickKind(random_));
        const bool sent = kind.send();
        // No pause half the time, else a short one.
        const int pause = Below(2) ? 0 : 1 + Below(40);
        if (pause)
            QTest::qWait(pause);
        if (!game_->IsRunning()) {
            CheckEndAndRestart();
            if (QTest::currentTestFailed()) {
                qWarning("after event %d (%s) of seed %u", event, kind.name, seed);
                return;
            }
            continue;
        }
        QVERIFY2(sent, qPrintable(QStringLiteral("event %1 (%2) could not be sent").arg(event).arg(kind.name)));
        const qsizetype helpWindows = game_->Windows(HelpCaption).size();
        QVERIFY2(helpWindows <= 1,
                 qPrintable(QStringLiteral("%1 help windows after event %2 (%3)").arg(helpWindows).arg(event).arg(kind.name)));
        if (event % EventsBetweenCheckpoints == 0) {
            Checkpoint();
            if (QTest::currentTestFailed()) {
                qWarning("at the checkpoint after event %d of seed %u", event, seed);
                return;
            }
        } else if (event % 8 == 0 && game_->Windows(HelpCaption).isEmpty()) {
            // Aim the presses at the row the game has got to.
            const std::optional<int> row = TRealGame::CurrentRow(game_->View());
            if (row && *row > 0)
                knownRow_ = *row;
        }
    }

    // The last run ends by the board's close request, as a player ends it.
    CloseModalWindows();
    if (game_->IsRunning()) {
        QVERIFY(session_->RequestClose(game_->Board()));
        const std::optional<int> exitCode = game_->WaitForExit(WaitMs);
        QVERIFY2(exitCode == std::optional<int>(0), qPrintable(game_->Log()));
        QVERIFY2(game_->SanitizerReports().isEmpty(), qPrintable(game_->Log()));
    }
    qInfo("%d events, %d runs of the program, %d checkpoints in %.1f s", events, runs_, checkpoints_,
          clock.elapsed() / 1000.0);
}

QTEST_GUILESS_MAIN(TRealSoakTest)
#include "tst_realsoak.moc"
