// Soak test of the board window: long runs of random presses and clicks on the
// real board, with the window checked against what the player did after every
// single event, and thousands of whole games to show that memory stays flat.
//
// The suite runs both with a fixed seed. Other runs, from the build folder:
//
//   TROVANA_TEST_SOAK_FULL=1 ctest -R '^tst_soak$' --output-on-failure
//       the long run: 1,000,000 random events and 10,000 games (about six
//       minutes; '^tst_soak_asan$' runs it sanitized, about twelve)
//   TROVANA_TEST_SOAK_SEED=<n>     replays the run of seed n (every run prints its seed)
//   TROVANA_TEST_SOAK_EVENTS=<n>   number of random events of the soak run
//   TROVANA_TEST_SOAK_GAMES=<n>    number of games of the memory run
//
// The program can also be started by hand, with the platform the suite uses:
//   QT_QPA_PLATFORM=offscreen TROVANA_TEST_SOAK_SEED=7 tests/soak/tst_soak randomEvents
//
// A failure names the seed and the number of the event after which the board
// went wrong, with the events that led to it.
//
// The pieces: soakrun (size, seed, memory, warnings), soakmodel (the game as
// the player's actions made it), soakboard (the board's components and their
// check against the model) and soakdriver (the random events and their mix).
#include "soakdriver.h"
#include "soakrun.h"

#include <QApplication>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

class TSoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallWarningCatcher(); }
    void cleanupTestCase() { RemoveWarningCatcher(); }

    // A warning after the last event of a run still fails it.
    void cleanup()
    {
        const QStringList caught = TakeCaughtWarnings();
        if (!QTest::currentTestFailed())
            QVERIFY2(caught.isEmpty(), qPrintable(caught.join(" | ")));
    }

    // Random presses and clicks of every kind on the real board, with every
    // check after every event.
    void randomEvents()
    {
        const quint64 seed = Seed();
        const qint64 events = EventCount();
        qInfo("soak of %lld events, seed %llu (replay with TROVANA_TEST_SOAK_SEED=%llu)", events, seed, seed);
        TSoak soak(seed, TMix::Soak);
        QString failure = soak.Build();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        while (soak.Stats().Events < events) {
            failure = soak.Step();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const TSoakStats& stats = soak.Stats();
        qInfo("%s", qPrintable(stats.Summary()));

        // The run reached what it is meant to try: every button with every
        // set of keys on the shapes, wins, losses and every other way out of
        // a game. Short runs asked for by hand may not.
        if (events >= 20'000) {
            QCOMPARE(stats.PressKinds.size(), 2 * 3 * 8); // on slots and colours, three buttons, eight sets of keys
            QVERIFY(stats.DoubleClicks > 0 && stats.HeldPresses > 0);
            QVERIFY(stats.Wins() > 0);
            QVERIFY(stats.WinsAtRow[1] > 0);
            QCOMPARE(stats.MessagesSeen.size(), 6);
            QVERIFY(stats.Losses > 0);
            QVERIFY(stats.GiveUps > 0 && stats.NewGameClicks > 0);
            QVERIFY(stats.HelpShown > 0 && stats.Leaves > 0);
        }
    }

    // Thousands of whole games: resident memory after a warm-up and at the
    // end stay close.
    void memoryStaysFlat()
    {
        const quint64 seed = Seed();
        const qint64 games = GameCount();
        const qint64 warmUp = std::max<qint64>(100, games / 10);
        qInfo("%lld games after %lld to warm up, seed %llu (replay with TROVANA_TEST_SOAK_SEED=%llu)", games, warmUp,
              seed, seed);
        // Qt 6.4 keeps the text key of every pixmap it has ever put in its
        // pixmap cache, also once the pixmap itself has been dropped; the
        // style and the icons key their pixmaps by palette and icon, and every
        // new window (each help window, each new board) brings new ones, so
        // those keys pile up at some hundred bytes per window. That is Qt's,
        // not the program's: the run turns the cache off, which changes
        // nothing but the speed of drawing.
        const int cacheLimit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
        const auto restoreCache = qScopeGuard([cacheLimit] { QPixmapCache::setCacheLimit(cacheLimit); });
        TSoak soak(seed, TMix::Games);
        QString failure = soak.Build();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        while (soak.Stats().GamesStarted <= warmUp) {
            failure = soak.Step();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const qint64 before = ResidentKilobytes();
        QStringList samples;
        for (int tenth = 1; tenth <= 10; ++tenth) {
            while (soak.Stats().GamesStarted <= warmUp + games * tenth / 10) {
                failure = soak.Step();
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            }
            samples << QString::number(ResidentKilobytes());
        }
        const qint64 after = ResidentKilobytes();
        qInfo("resident memory after each tenth of the games, in kB: %s", qPrintable(samples.join(' ')));
        qInfo("%s", qPrintable(soak.Stats().Summary()));
        qInfo("resident memory %lld kB after the warm-up, %lld kB after %lld more games (%+lld kB)", before, after,
              games, after - before);
        QVERIFY(before > 0 && after > 0);
        if (Sanitized) {
            qInfo("resident memory is not judged in this build: AddressSanitizer holds freed memory back for a "
                  "while; LeakSanitizer looks for lost memory at the end instead");
            return;
        }
        // Over 10,000 games the readings move by a few tens of kB: pages the
        // allocator keeps for its own books, and the few bytes Qt's
        // accessibility cache keeps for each window once shown. A leak of a
        // window, a message box or a board row shows in hundreds of kB after
        // a thousand games.
        const qint64 slackKilobytes = 256;
        QVERIFY2(after - before <= slackKilobytes,
                 qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(after - before)));
    }
};

int main(int argc, char** argv)
{
    // Qt Test stops a test function after five minutes; the long run needs more.
    if (FullRun() && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000));
    QApplication app(argc, argv);
    TSoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
