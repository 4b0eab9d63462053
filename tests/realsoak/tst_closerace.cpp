// The board's close request and a click on "Ajuda" a few milliseconds apart,
// in both orders and over many rounds, at the sanitized program in a real
// window under a window manager (TCloseRace): the program ends with exit
// code 0, or the help window stands over the board. A program that went on
// with the help window and no board, or with no window at all, once hid
// here: the release of a press made before the close reached the closed
// board and opened the help window, when both waited in the program's queue.
// The press, the close request and the release once the board has gone are
// also sent in that order, a path of its own: the window system then sends
// the release nowhere.
#include "boardgeometry.h"
#include "closerace.h"
#include "realprogram.h"
#include "xgame.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Rounds of each order; the fault this looks for once hit a few rounds in a
// hundred, the press between close and release every round.
constexpr int RoundsEach = 12;

} // namespace

class TCloseRaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void releaseAfterClose();
    void closeAndHelpClickAtOnce_data();
    void closeAndHelpClickAtOnce();

private:
    std::unique_ptr<TXSession> session_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<TXGame> game_;
};

void TCloseRaceTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TXSession>();
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    windowManager_ = session_->StartWindowManager();
    QVERIFY2(windowManager_, "openbox did not come up");
    game_ = std::make_unique<TXGame>(*session_);
}

// "Ajuda" pressed, the board closed by the window manager while the button
// is held, then released once the board has gone: the program ends, and no
// help window opens.
void TCloseRaceTest::releaseAfterClose()
{
    TCloseRace race(*game_, RealProgram::Executable());
    for (int round = 1; round <= 3; ++round) {
        QVERIFY2(game_->Start(RealProgram::Executable()), qPrintable(game_->Error()));
        const QPoint help = game_->OnScreen(Board::Middle(Board::HelpButton));
        QVERIFY(game_->XDoTool({QStringLiteral("mousemove"), QString::number(help.x()), QString::number(help.y()),
                                QStringLiteral("mousedown"), QStringLiteral("1")}));
        QVERIFY(game_->RequestClose(game_->Board()));
        // The release comes once the board is gone, or a moment after the
        // request if it is still there (a board that refused would show
        // the help window below).
        QElapsedTimer clock;
        clock.start();
        while (game_->BoardShown() && clock.elapsed() < 500)
            QTest::qWait(10);
        QVERIFY(game_->XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        race.CheckRound(round);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(race.HelpFirst(), 0);
    }
}

void TCloseRaceTest::closeAndHelpClickAtOnce_data()
{
    QTest::addColumn<int>("pressLeadMs");
    QTest::newRow("the close request 3 ms before the click") << -3;
    QTest::newRow("the close request 1 ms before the click") << -1;
    QTest::newRow("the click 1 ms before the close request") << 1;
    QTest::newRow("the click 3 ms before the close request") << 3;
}

void TCloseRaceTest::closeAndHelpClickAtOnce()
{
    QFETCH(int, pressLeadMs);
    TCloseRace(*game_, RealProgram::Executable()).Play(RoundsEach, pressLeadMs);
}

QTEST_GUILESS_MAIN(TCloseRaceTest)
#include "tst_closerace.moc"
