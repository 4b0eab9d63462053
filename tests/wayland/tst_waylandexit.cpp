// The program ends when its board closes on Wayland (headless sway), by
// "Sair" or by the compositor's close request, however late Qt's reading
// thread gets the processor: the game runs with latereader.c, which lets
// that thread go on after each wait only once the main thread has stopped
// running and another reader waits for it. Qt hands the thread a read as
// the board closes; stopped at exit before it had taken the read up, the
// thread left it prepared for good, Qt's other reading thread waited for it
// in libwayland, and the program ran on without a window: on a busy
// machine now and then, here in some of every ten starts.
#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "swaygame.h"
#include "swaysession.h"
#include "testsettings.h"

#include <QFileInfo>
#include <QTest>

namespace {
constexpr int Starts = 10;
} // namespace

class TWaylandExitTest : public QObject {
    Q_OBJECT

private slots:
    void endsWithLateReader_data();
    void endsWithLateReader();
};

void TWaylandExitTest::endsWithLateReader_data()
{
    QTest::addColumn<bool>("bySair");
    QTest::newRow("Sair") << true;
    QTest::newRow("close request") << false;
}

void TWaylandExitTest::endsWithLateReader()
{
    QFETCH(bool, bySair);
    QVERIFY_EXECUTABLE();
    const QString pointer = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer).isExecutable(), "TROVANA_TEST_WLCLICK names no program");
    const QString lateReader = TestSettings::Text(TestSettings::LateReader);
    QVERIFY2(QFileInfo(lateReader).isReadable(), "TROVANA_TEST_LATEREADER names no library");
    TSwaySession session(pointer);
    QVERIFY_SESSION_RUNNING(session);
    const auto installed = session.Install(lateReader, QStringLiteral("liblatereader.so"));
    QVERIFY2(installed, qPrintable(session.Error()));
    QProcessEnvironment late;
    late.insert(QStringLiteral("LD_PRELOAD"), *installed);

    // Which of Qt's threads reads the last events before the board closes
    // is still the machine's to choose, and only one of the two ways left a
    // read behind: each way of closing is tried several times.
    for (int start = 1; start <= Starts; ++start) {
        TSwayGame game(session, pointer);
        QVERIFY2(game.Start(RealProgram::Executable(), late), qPrintable(game.Error()));
        // The first game has started: the board has taken its first
        // activation.
        QTRY_VERIFY_WITH_TIMEOUT(BoardView::CurrentRow(game.View()) == std::optional<int>(1),
                                 RealProgram::ChangeWaitMs);
        if (bySair)
            QVERIFY(game.Press(Board::Middle(Board::SairButton)));
        else
            QVERIFY(game.RequestClose(game.Board()));
        QTRY_VERIFY_WITH_TIMEOUT(!game.BoardShown(), RealProgram::ChangeWaitMs);
        QVERIFY2(game.EndsWithoutBoard(), qPrintable(QStringLiteral("start %1: ").arg(start) + game.Error()));
        const std::optional<int> exitCode = game.WaitForExit(RealProgram::ChangeWaitMs);
        QVERIFY2(exitCode == 0, qPrintable(game.Log().right(2000)));
    }
}

QTEST_GUILESS_MAIN(TWaylandExitTest)
#include "tst_waylandexit.moc"
