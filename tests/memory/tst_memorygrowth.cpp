// The real program's memory over some hundred rounds of play (TMemorySoak:
// every kind of input the game takes) in a real window, under openbox and
// under sway, with Qt's accessibility bridge off and on, as a screen
// reader's user runs the game: it must not grow round after round. The
// figures over thousands of rounds are the benchmark's (bench/memory).
//
// It fails on a clear linear growth only: the private memory's least-squares
// line over the rounds after the warm-up rising by more than a kibibyte a
// round, and the last reading above the first by more than half of what that
// line would give. Faults it catches: accessible objects renewed without
// ending Qt's cache's watch on their widgets (about 7 KiB a round with the
// bridge on), a window icon built anew for every help window (about 2 KiB a
// round, bridge or not). On the way it catches input the program drops: a
// letter typed twice from a keyboard that tells no time (sway's virtual
// keyboard) was once taken for a held key's repeat.
#include "memorysoak.h"
#include "playdisplay.h"
#include "realprogram.h"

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
    QTest::addColumn<TPlayDisplay::TKind>("display");
    QTest::addColumn<bool>("bridge");
    QTest::newRow("X11, bridge off") << TPlayDisplay::TKind::X11 << false;
    QTest::newRow("X11, bridge on, accessibility bus running") << TPlayDisplay::TKind::X11 << true;
    QTest::newRow("sway, bridge off") << TPlayDisplay::TKind::Sway << false;
    QTest::newRow("sway, bridge on, accessibility bus running") << TPlayDisplay::TKind::Sway << true;
}

void TMemoryGrowthTest::noGrowth()
{
    QFETCH(TPlayDisplay::TKind, display);
    QFETCH(bool, bridge);
    QVERIFY_EXECUTABLE();
    TPlayDisplay session(display, bridge);
    if (!session.CannotRun().isEmpty())
        QSKIP(qPrintable(session.CannotRun()));
    QVERIFY2(session.Game(), qPrintable(session.Error()));
    TRealGame& game = *session.Game();
    QVERIFY2(game.Start(RealProgram::Executable(), session.Environment()), qPrintable(game.Error()));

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
