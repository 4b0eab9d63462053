// The real program's memory over some hundred rounds of play (TMemorySoak:
// every kind of input the game takes) in a real window under openbox, with
// Qt's accessibility bridge off and on, as a screen reader's user runs the
// game: it must not grow round after round. The figures over thousands of
// rounds are the benchmark's (bench/memory).
//
// It fails on a clear linear growth only: the private memory's least-squares
// line over the rounds after the warm-up rising by more than a kibibyte a
// round, and the last reading above the first by more than half of what that
// line would give. Faults it catches: accessible objects renewed without
// ending Qt's cache's watch on their widgets (about 7 KiB a round with the
// bridge on), a window icon built anew for every help window (about 2 KiB a
// round, bridge or not).
#include "atspitree.h"
#include "endprocesses.h"
#include "memorysoak.h"
#include "realprogram.h"
#include "xgame.h"
#include "xsession.h"

#include <QScopeGuard>
#include <QTest>

namespace {
constexpr int WarmUpRounds = 60;
constexpr int MeasuredRounds = 240;
constexpr double MostKiBPerRound = 1.0;
} // namespace

class TMemoryGrowthTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noGrowth_data();
    void noGrowth();
};

void TMemoryGrowthTest::noGrowth_data()
{
    QTest::addColumn<bool>("bridge");
    QTest::newRow("bridge off") << false;
    QTest::newRow("bridge on, accessibility bus running") << true;
}

void TMemoryGrowthTest::noGrowth()
{
    QFETCH(bool, bridge);
    QVERIFY_EXECUTABLE();
    TXSession session;
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    const std::unique_ptr<QProcess> windowManager = session.StartWindowManager();
    QVERIFY2(windowManager, "openbox did not come up");
    std::unique_ptr<QProcess> bus;
    QProcessEnvironment environment;
    if (bridge) {
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                 "no session bus: run the test under dbus-run-session");
        bus = StartAccessibilityBus(session, RealProgram::ChangeWaitMs);
        QVERIFY2(bus, "the accessibility bus did not come up");
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }
    TXGame game(session);
    // The game first: the accessibility bus ends with the clients it has.
    const auto end = qScopeGuard([&] {
        game.Kill();
        EndProcesses({bus.get(), windowManager.get()});
    });
    QVERIFY2(game.Start(RealProgram::Executable(), environment), qPrintable(game.Error()));

    TMemorySoak::TSettings settings;
    settings.Rounds = WarmUpRounds + MeasuredRounds;
    TMemorySoak soak(game, settings);
    const auto samples = soak.Play();
    QVERIFY2(samples, qPrintable(soak.Error()));
    QVERIFY2(soak.Wins() > 0, "no game was played to its win");

    QList<TMemorySample> measured;
    QStringList readings;
    for (const TMemorySample& sample : *samples) {
        if (sample.Round >= WarmUpRounds)
            measured << sample;
        readings << QStringLiteral("round %1: %2 KiB resident, %3 KiB private")
                        .arg(sample.Round)
                        .arg(sample.Memory.ResidentKiB)
                        .arg(sample.Memory.PrivateKiB);
    }
    const TGrowth growth = PrivateGrowth(measured);
    const double perRound = growth.PerThousandRounds / 1000;
    qInfo("private memory after the warm-up: %+.2f KiB a round, %+lld KiB in all", perRound, growth.FirstToLastKiB);
    const bool linear = perRound > MostKiBPerRound && growth.FirstToLastKiB > perRound * MeasuredRounds / 2;
    QVERIFY2(!linear,
             qPrintable(QStringLiteral("the private memory grows by %1 KiB a round:\n%2")
                            .arg(perRound, 0, 'f', 2)
                            .arg(readings.join(QLatin1Char('\n')))));
}

QTEST_GUILESS_MAIN(TMemoryGrowthTest)
#include "tst_memorygrowth.moc"
