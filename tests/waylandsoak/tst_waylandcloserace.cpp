// The board's close request (sway's kill) and a click on "Ajuda" a few
// milliseconds apart, in both orders and over many rounds, at the sanitized
// program on Qt's Wayland platform under headless sway (TCloseRace): the
// program ends with exit code 0, or the help window stands over the board;
// never the help window without the board, never a program with no window.
#include "closerace.h"
#include "realprogram.h"
#include "swaygame.h"
#include "swaysession.h"
#include "testsettings.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Rounds of each order; the fault this looks for once hit a few rounds in a
// hundred.
constexpr int RoundsEach = 8;

} // namespace

class TWaylandCloseRaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closeAndHelpClickAtOnce_data();
    void closeAndHelpClickAtOnce();

private:
    QString pointer_;
    std::unique_ptr<TSwaySession> session_;
    std::unique_ptr<TSwayGame> game_;
};

void TWaylandCloseRaceTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    pointer_ = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer_).isExecutable(), "TROVANA_TEST_WLCLICK names no program");
    session_ = std::make_unique<TSwaySession>(pointer_);
    QVERIFY_SESSION_RUNNING(*session_);
    game_ = std::make_unique<TSwayGame>(*session_, pointer_);
}

void TWaylandCloseRaceTest::closeAndHelpClickAtOnce_data()
{
    QTest::addColumn<int>("pressLeadMs");
    QTest::newRow("the close request 2 ms before the click") << -2;
    // The pointer's own client takes 50 to 150 ms to reach the compositor,
    // where the close request takes less: the click comes first in more
    // rounds from row to row.
    QTest::newRow("the click 40 ms before the close request") << 40;
    QTest::newRow("the click 50 ms before the close request") << 50;
    QTest::newRow("the click 60 ms before the close request") << 60;
    QTest::newRow("the click 100 ms before the close request") << 100;
}

void TWaylandCloseRaceTest::closeAndHelpClickAtOnce()
{
    QFETCH(int, pressLeadMs);
    TCloseRace(*game_, RealProgram::Executable()).Play(RoundsEach, pressLeadMs);
}

QTEST_GUILESS_MAIN(TWaylandCloseRaceTest)
#include "tst_waylandcloserace.moc"
