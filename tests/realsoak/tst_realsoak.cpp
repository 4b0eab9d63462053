// The long random session (TRealSoak) in a real window under a window
// manager, on the sanitized build, on a private X server.
//
// The seed is printed; TROVANA_TEST_REALSOAK_SEED=<seed> replays a run,
// TROVANA_TEST_REALSOAK_EVENTS sets its length.
#include "realprogram.h"
#include "realsoak.h"
#include "xgame.h"
#include "xsession.h"

#include <QTest>

class TRealSoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomSession();
};

void TRealSoakTest::randomSession()
{
    QVERIFY_EXECUTABLE();
    const QString program = RealProgram::Executable();
    TXSession session;
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    const std::unique_ptr<QProcess> windowManager = session.StartWindowManager();
    QVERIFY2(windowManager, "openbox did not come up");
    TXGame game(session);
    TRealSoak(game, program, QStringLiteral("realsoak"), 800).Play();
}

QTEST_GUILESS_MAIN(TRealSoakTest)
#include "tst_realsoak.moc"
