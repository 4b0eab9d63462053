// The long random session (TRealSoak) on Wayland: the sanitized program on
// Qt's Wayland platform under headless sway. Presses go through the
// session's virtual pointer, keys through its virtual keyboard, close
// requests through swaymsg.
//
// The seed is printed; TROVANA_TEST_REALSOAK_SEED=<seed> replays a run,
// TROVANA_TEST_REALSOAK_EVENTS sets its length.
#include "realprogram.h"
#include "realsoak.h"
#include "swaygame.h"
#include "swaysession.h"
#include "testsettings.h"

#include <QFileInfo>
#include <QTest>

class TWaylandSoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomSession();
};

void TWaylandSoakTest::randomSession()
{
    QVERIFY_EXECUTABLE();
    const QString program = RealProgram::Executable();
    const QString pointer = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer).isExecutable(), "TROVANA_TEST_WLCLICK names no program");
    TSwaySession session(pointer);
    QVERIFY_SESSION_RUNNING(session);
    TSwayGame game(session, pointer);
    TRealSoak(game, program, QStringLiteral("waylandsoak"), 320).Play();
}

QTEST_GUILESS_MAIN(TWaylandSoakTest)
#include "tst_waylandsoak.moc"
