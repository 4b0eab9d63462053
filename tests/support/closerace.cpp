#include "closerace.h"

#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using RealProgram::ChangeWaitMs;
using RealProgram::HelpCaption;

namespace {

// Whether the sanitized program's log shows the board hidden while the help
// window or the win message stood over it.
bool BoardHiddenUnderModal(const QString& log)
{
    static const QRegularExpression line(QStringLiteral("^presslog \\d+ (show|hide) (\\S+)"),
                                         QRegularExpression::MultilineOption);
    QSet<QString> open;
    for (auto match = line.globalMatch(log); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const bool shown = found.captured(1) == QLatin1String("show");
        const QString window = found.captured(2);
        if (window == QLatin1String("Game") && !shown && !open.isEmpty())
            return true;
        if (window == QLatin1String("fHelp") || window == QLatin1String("winMessage")) {
            if (shown)
                open.insert(window);
            else
                open.remove(window);
        }
    }
    return false;
}

} // namespace

TCloseRace::TCloseRace(TRealGame& game, const QString& program)
    : game_(game),
      program_(program)
{
}

void TCloseRace::StartProgram()
{
    QVERIFY2(game_.Start(program_), qPrintable(game_.Error()));
    // The board takes presses once it shows its first game: on sway a click
    // sent as soon as the board is in the compositor's tree may come too early.
    QElapsedTimer clock;
    clock.start();
    while (BoardView::CurrentRow(game_.View()) != std::optional<int>(1) && clock.elapsed() < ChangeWaitMs)
        QTest::qWait(20);
    QVERIFY2(BoardView::CurrentRow(game_.View()) == std::optional<int>(1),
             qPrintable(Described(QStringLiteral("the board shows no first game"))));
}

QString TCloseRace::Described(const QString& fault)
{
    const QStringList lines = game_.Log().split(QLatin1Char('\n'));
    return QStringLiteral("%1\nShown:\n%2\nThe program's last lines:\n%3")
        .arg(fault, game_.DescribeDisplay().join(QLatin1Char('\n')),
             lines.mid(qMax(qsizetype(0), lines.size() - 20)).join(QLatin1Char('\n')));
}

void TCloseRace::Play(int rounds, int pressLeadMs)
{
    for (int round = 1; round <= rounds; ++round) {
        // A program that went on without its board (a fault already told)
        // is ended and started again.
        if (!game_.IsRunning() || !game_.BoardShown()) {
            StartProgram();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(game_.CloseBoardAndPressAtOnce(Board::Middle(Board::HelpButton), pressLeadMs),
                 qPrintable(QStringLiteral("round %1: the close request and the press could not be sent").arg(round)));
        CheckRound(round);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%d rounds, the press %d ms %s the close request: the program ended in %d, the help window came first in "
          "%d",
          rounds, qAbs(pressLeadMs), pressLeadMs >= 0 ? "before" : "after", ended_, helpFirst_);
}

void TCloseRace::CheckRound(int round)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ChangeWaitMs) {
        if (!game_.IsRunning()) {
            const std::optional<int> exitCode = game_.WaitForExit(ChangeWaitMs);
            QVERIFY2(
                exitCode == std::optional<int>(0),
                qPrintable(Described(QStringLiteral("round %1: the program did not end with exit code 0").arg(round))));
            QVERIFY2(game_.SanitizerReports().isEmpty(), qPrintable(game_.SanitizerReports().join(QLatin1Char('\n'))));
            QVERIFY2(
                !BoardHiddenUnderModal(game_.Log()),
                qPrintable(Described(
                    QStringLiteral("round %1: the board closed under the help window that stood over it").arg(round))));
            ++ended_;
            return;
        }
        const QList<qulonglong> help = game_.Windows(HelpCaption);
        if (!help.isEmpty()) {
            QVERIFY2(game_.BoardShown(),
                     qPrintable(Described(
                         QStringLiteral("round %1: the help window opened after the board had closed").arg(round))));
            // The help window kept the board from closing; once it closes,
            // the board takes input again.
            for (qulonglong window : help)
                QVERIFY(game_.RequestClose(window));
            QElapsedTimer closing;
            closing.start();
            while (!game_.Windows(HelpCaption).isEmpty() && closing.elapsed() < ChangeWaitMs)
                QTest::qWait(20);
            QVERIFY2(game_.Windows(HelpCaption).isEmpty(),
                     qPrintable(Described(QStringLiteral("round %1: the help window does not close").arg(round))));
            QVERIFY2(
                game_.IsRunning() && game_.BoardShown(),
                qPrintable(Described(
                    QStringLiteral("round %1: the board went with the help window that stood over it").arg(round))));
            ++helpFirst_;
            return;
        }
        if (!game_.BoardShown()) {
            QVERIFY2(game_.EndsWithoutBoard(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(game_.Error())));
            continue;
        }
        QTest::qWait(20);
    }
    QFAIL(qPrintable(
        Described(QStringLiteral("round %1: the program neither ended nor showed the help window within %2 s")
                      .arg(round)
                      .arg(ChangeWaitMs / 1000))));
}
