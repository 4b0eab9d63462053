// Memory over a long evening of play: the real program in a real window,
// played round after round with every kind of input the game takes
// (TMemorySoak: the slots, every colour, every button and letter, the
// shared S, the help window, the win message), its resident and private
// memory read from /proc as it goes.
//
//   memorybench x11|sway on|off GAME [ROUNDS [WARM_UP [WIN_EVERY]]]
//
// x11: a private X server with openbox; sway: headless sway, the game on
// Qt's Wayland platform (needs TROVANA_TEST_WLCLICK, the virtual pointer
// client). on: Qt's accessibility bridge on, with the accessibility bus
// running as a desktop runs it and no screen reader attached; on X11 the
// benchmark must then run inside a D-Bus session (dbus-run-session).
//
// Prints every reading, then the growth after the warm-up: the slope of the
// readings' least-squares line per 1000 rounds, and the last reading less
// the one at the end of the warm-up, with its ratio to the goal, less than
// 256 KiB over 5000 rounds after a warm-up of 100.
#include "memorysoak.h"
#include "playdisplay.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr double GoalKiB = 256;
constexpr double GoalRounds = 5000;

int Usage()
{
    std::fprintf(stderr, "usage: memorybench x11|sway on|off GAME [ROUNDS [WARM_UP [WIN_EVERY]]]\n");
    return 2;
}

int Play(TRealGame& game, const QString& program, const QProcessEnvironment& environment, int rounds, int warmUp,
         int winEvery)
{
    if (!game.Start(program, environment)) {
        std::fprintf(stderr, "memorybench: %s\n", qPrintable(game.Error()));
        return 1;
    }
    TMemorySoak::TSettings settings;
    settings.Rounds = warmUp + rounds;
    settings.WinEvery = winEvery;
    TMemorySoak soak(game, settings);
    std::printf("%8s %14s %14s\n", "round", "resident KiB", "private KiB");
    const auto samples = soak.Play([](const TMemorySample& sample) {
        std::printf("%8d %14lld %14lld\n", sample.Round, sample.Memory.ResidentKiB, sample.Memory.PrivateKiB);
        std::fflush(stdout);
    });
    if (!samples) {
        std::fprintf(stderr, "memorybench: %s\n", qPrintable(soak.Error()));
        return 1;
    }
    QList<TMemorySample> afterWarmUp;
    for (const TMemorySample& sample : *samples) {
        if (sample.Round >= warmUp)
            afterWarmUp << sample;
    }
    std::printf("%d rounds after a warm-up of %d, %d of them won:\n", rounds, warmUp, soak.Wins());
    for (const auto& [what, growth] :
         {std::pair{"resident", ResidentGrowth(afterWarmUp)}, std::pair{"private", PrivateGrowth(afterWarmUp)}}) {
        const double perGoalRounds = growth.PerThousandRounds * GoalRounds / 1000;
        std::printf("  %-8s %+8.1f KiB per 1000 rounds, %+6lld KiB in all; over %.0f rounds %+.0f KiB, %.2f of "
                    "the goal (%.0f KiB)\n",
                    what, growth.PerThousandRounds, growth.FirstToLastKiB, GoalRounds, perGoalRounds,
                    perGoalRounds / GoalKiB, GoalKiB);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 3 || !QStringList{"x11", "sway"}.contains(arguments[0])
        || !QStringList{"on", "off"}.contains(arguments[1]))
        return Usage();
    const TPlayDisplay::TKind kind
        = arguments[0] == QLatin1String("x11") ? TPlayDisplay::TKind::X11 : TPlayDisplay::TKind::Sway;
    TPlayDisplay display(kind, arguments[1] == QLatin1String("on"));
    if (!display.Game()) {
        std::fprintf(stderr, "memorybench: %s\n", qPrintable(display.Error()));
        return 1;
    }
    return Play(*display.Game(), arguments[2], display.Environment(),
                arguments.value(3, QStringLiteral("1000")).toInt(), arguments.value(4, QStringLiteral("100")).toInt(),
                arguments.value(5, QStringLiteral("50")).toInt());
}
