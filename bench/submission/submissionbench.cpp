// Submission benchmark: plays tries on the real board and times each of a
// submission's synchronous repaints and the whole submission. Runs on the
// platform Qt is given (offscreen, or xcb under Xvfb).
//
//   submissionbench [GAMES]
#include "board/Main.h"
#include "findnamed.h"
#include "scriptedrandom.h"
#include "widgets/circleshape.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times every update request the board handles: one per repaint.
class TTimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    QWidget* Board = nullptr;
    bool Recording = false;
    std::vector<double> RepaintMs;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!Recording || receiver != Board || event->type() != QEvent::UpdateRequest)
            return QApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        RepaintMs.push_back(clock.nsecsElapsed() / 1e6);
        return handled;
    }
};

void Press(QWidget* board, const char* name)
{
    auto* shape = FindNamed<TCircleShape>(*board, name);
    QTest::mousePress(shape, Qt::LeftButton, {}, shape->rect().center());
    QTest::mouseRelease(shape, Qt::LeftButton, {}, shape->rect().center());
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char* argv[])
{
    TTimingApplication application(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // Deals codes 0,1,2,3 as the hidden code and the holes in order.
    TScriptedRandom random({}, TScriptedRandom::RestartCountAtReseed);
    TGame board(nullptr, random);
    application.Board = &board;
    board.show();
    board.activateWindow();
    if (!QTest::qWaitForWindowActive(&board)) {
        std::fprintf(stderr, "the board was never activated\n");
        return 1;
    }
    auto* submit = FindNamed<QPushButton>(board, "btSubmeter");
    auto* newGame = FindNamed<QPushButton>(board, "btNovoJogo");
    // The submission's own repaints start as the button is released.
    QObject::connect(submit, &QPushButton::released, &board, [&application] { application.Recording = true; });

    std::vector<double> submissionMs;
    const char* entrySlots[] = {"Atual1", "Atual2", "Atual3", "Atual4"};
    for (int game = 0; game < games; ++game) {
        // Nine tries that do not win: aqua, lime, red, fuchsia against 0,1,2,3.
        const char* colours[] = {"sbAzulPiscina", "sbVerde", "sbVermelho", "sbLilas"};
        for (int row = 1; row <= 9; ++row) {
            for (int slot = 0; slot < 4; ++slot) {
                Press(&board, entrySlots[slot]);
                Press(&board, colours[(slot + row) % 4]);
            }
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(submit, Qt::LeftButton);
            submissionMs.push_back(clock.nsecsElapsed() / 1e6);
            application.Recording = false;
        }
        QTest::mouseClick(newGame, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::printf("platform %s, %zu submissions, %zu repaints\n", qPrintable(QGuiApplication::platformName()),
                submissionMs.size(), application.RepaintMs.size());
    std::printf("  repaint     median %6.2f ms  p99 %6.2f ms  max %6.2f ms  (goal: each <= 16 ms)\n",
                Percentile(application.RepaintMs, 0.5), Percentile(application.RepaintMs, 0.99),
                Percentile(application.RepaintMs, 1.0));
    std::printf("  submission  median %6.2f ms  p99 %6.2f ms  max %6.2f ms  (goal: well under 100 ms)\n",
                Percentile(submissionMs, 0.5), Percentile(submissionMs, 0.99), Percentile(submissionMs, 1.0));
    std::printf("  ratio max repaint / 16 ms frame: %.2f\n", Percentile(application.RepaintMs, 1.0) / 16.0);
    return 0;
}
