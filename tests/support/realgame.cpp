/*
 * Drives the running program from outside through virtual calls that each display fills in, and
 * judges the outcome by the windows shown, the state of the process and its standard error.
 * Adopt() resets the log and the board's number, so SetBoard() has to come after it: the methods
 * below tell the board from other windows by that number alone. Log() gathers standard error, and
 * the sanitizer and press log readers go through it, so each sees the whole text since the start.
 */
#include "realgame.h"

#include "boardgeometry.h"
#include "realprogram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

// Kill() touches only process_, so it still works here, where the derived display's part of the
// object is already gone.
TRealGame::~TRealGame() { Kill(); }

bool TRealGame::Adopt(std::unique_ptr<QProcess> process, const QString& program)
{
    Kill();
    log_.clear();
    board_ = 0;
    process_ = std::move(process);
    // A process that is still starting fails here too, so the caller has to wait for the start
    // before handing it over.
    if (process_->state() != QProcess::Running) {
        error_ = program + QStringLiteral(": ") + process_->errorString();
        return false;
    }
    return true;
}

bool TRealGame::CloseBoardAndPressAtOnce(QPoint client, int pressLeadMs) const
{
    // With pressLeadMs at 30 the press starts and the close request follows 30 ms later; at -30
    // the order is reversed. Zero counts as press first.
    const std::unique_ptr<QProcess> first = pressLeadMs >= 0 ? StartPress(client) : StartCloseRequest(board_);
    // The test's own loop runs meanwhile and until both are sent: the
    // display's helpers talk to it.
    const QDeadlineTimer lead(qAbs(pressLeadMs), Qt::PreciseTimer);
    while (!lead.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, lead.remainingTime())));
    const std::unique_ptr<QProcess> second = pressLeadMs >= 0 ? StartCloseRequest(board_) : StartPress(client);
    for (QProcess* sent : {first.get(), second.get()}) {
        if (!sent
            || !QTest::qWaitFor([sent] { return sent->state() == QProcess::NotRunning; }, RealProgram::ChangeWaitMs)
            || sent->exitStatus() != QProcess::NormalExit || sent->exitCode() != 0) {
            if (sent)
                qWarning("%s %s failed: %s%s", qPrintable(sent->program()),
                         qPrintable(sent->arguments().join(QLatin1Char(' '))), sent->readAllStandardError().constData(),
                         sent->readAllStandardOutput().constData());
            // Returning destroys both QProcess objects, which kills a sender that is still
            // running.
            return false;
        }
    }
    return true;
}

bool TRealGame::Send(const QList<TInput>& inputs) const
{
    for (const TInput& input : inputs) {
        // A letter's button shows pressed for a moment before its click; a
        // player's next input comes after it. Where presses and keys come
        // from two devices (Wayland's virtual pointer and keyboard), each
        // stamped by its own client, a letter comes well after the press.
        if (!input.Chord.isEmpty())
            QTest::qWait(150);
        if (!(input.Chord.isEmpty() ? Press(input.Client) : Keys(input.Chord)))
            return false;
        // Two chords in a row are thus 300 ms apart, by this wait and the one before the next
        // chord.
        if (!input.Chord.isEmpty())
            QTest::qWait(150);
    }
    return true;
}

// The caption alone would not do, since the win message carries it too; the number decides.
bool TRealGame::BoardShown() const { return Windows(RealProgram::BoardCaption).contains(board_); }

bool TRealGame::EndsWithoutBoard()
{
    QElapsedTimer clock;
    clock.start();
    while (IsRunning() && !BoardShown() && clock.elapsed() < RealProgram::ChangeWaitMs)
        QTest::qWait(50);
    // A board that is shown also gives true, so the answer means "not outlived", not "ended".
    if (!IsRunning() || BoardShown())
        return true;
    const QStringList lines = Log().split(QLatin1Char('\n'));
    // The last two texts go in through one arg() call, which fills both markers in a single pass,
    // so a "%3" inside the display's text is not taken for a marker.
    error_ = QStringLiteral("the program outlived its board: it still runs %1 s after the board went.\nShown:\n%2\n"
                            "The program's last lines:\n%3")
                 .arg(RealProgram::ChangeWaitMs / 1000)
                 .arg(DescribeDisplay().join(QLatin1Char('\n')),
                      lines.mid(qMax(qsizetype(0), lines.size() - 20)).join(QLatin1Char('\n')));
    return false;
}

QList<qulonglong> TRealGame::WindowsOverBoard() const
{
    QList<qulonglong> over = Windows(RealProgram::HelpCaption);
    for (qulonglong window : Windows(RealProgram::BoardCaption)) {
        if (window != board_)
            over << window;
    }
    return over;
}

bool TRealGame::CloseWindowsOverBoard()
{
    // A window opened by input the program had not yet handled may come
    // while others close; rounds go on until none is left.
    for (int round = 0; round < 20; ++round) {
        // Read afresh each round, so a window that is still up is asked again. Twenty rounds of
        // 100 ms give up after about 2 s of waiting.
        const QList<qulonglong> over = WindowsOverBoard();
        if (over.isEmpty())
            return true;
        for (qulonglong window : over)
            RequestClose(window);
        QTest::qWait(100);
    }
    return false;
}

bool TRealGame::CloseWinMessageAndStartAgain()
{
    const auto message = [this]() -> std::optional<qulonglong> {
        for (qulonglong window : Windows(RealProgram::BoardCaption)) {
            if (window != board_)
                return window;
        }
        return std::nullopt;
    };
    QElapsedTimer clock;
    clock.start();
    std::optional<qulonglong> shown;
    while (!(shown = message()) && clock.elapsed() < RealProgram::ChangeWaitMs)
        QTest::qWait(50);
    if (!shown || !Answer(*shown))
        return false;
    // The message has to be gone before "Novo Jogo" is pressed, as a modal window would take the
    // press.
    clock.restart();
    while (message() && clock.elapsed() < RealProgram::ChangeWaitMs)
        QTest::qWait(50);
    return !message() && Press(Board::Middle(Board::NovoJogoButton));
}

std::optional<int> TRealGame::WaitForExit(int timeoutMs)
{
    if (!process_)
        return std::nullopt;
    // The state is checked first because waitForFinished() returns false for a process that has
    // already ended.
    const bool ended = process_->state() == QProcess::NotRunning || process_->waitForFinished(timeoutMs);
    // Called for its effect: it moves the remaining output into log_, also after a timeout.
    Log();
    if (!ended || process_->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_->exitCode();
}

QString TRealGame::Log()
{
    // Reading empties the process's buffer, so each piece is added once, and a read made elsewhere
    // would be missing from log_. New output arrives while the event loop runs, as it does during
    // qWait().
    if (process_)
        log_ += QString::fromLocal8Bit(process_->readAllStandardError());
    return log_;
}

QStringList TRealGame::SanitizerReports()
{
    static const QRegularExpression report(
        QStringLiteral("ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|SUMMARY: \\w+Sanitizer"));
    QStringList lines;
    for (const QString& line : Log().split(QLatin1Char('\n'))) {
        // One fault can match more than once, by its ERROR and its SUMMARY line, so the number of
        // lines is not the number of faults.
        if (report.match(line).hasMatch())
            lines << line;
    }
    return lines;
}

std::optional<QStringList> TRealGame::LoggedPresses()
{
    static const QRegularExpression press(QStringLiteral("^presslog \\d+ press "));
    const QStringList lines = Log().split(QLatin1Char('\n'));
    QStringList presses;
    bool logging = false;
    for (const QString& line : lines) {
        // Any presslog line proves that a log is kept. An empty list then means no press so far,
        // while nothing means no log.
        logging = logging || line.startsWith(QLatin1String("presslog "));
        // Drops the first three fields: "presslog 12 press btNovoJogo x" becomes "btNovoJogo x".
        if (press.match(line).hasMatch())
            presses << line.section(QLatin1Char(' '), 3);
    }
    if (!logging)
        return std::nullopt;
    return presses;
}

QString TRealGame::PressLogTail(int lines)
{
    const QStringList logged = Log().split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^presslog ")));
    // Of 100 logged lines with 60 asked for, the tail starts at index 40; a shorter log starts at
    // 0.
    return logged.mid(qMax(qsizetype(0), logged.size() - lines)).join(QLatin1Char('\n'));
}

bool TRealGame::PressReaching(QPoint client, const QString& widget)
{
    const auto pressesOnWidget = [&]() -> std::optional<qsizetype> {
        const std::optional<QStringList> presses = LoggedPresses();
        if (!presses)
            return std::nullopt;
        // The space after the name keeps a widget from being counted for another whose name merely
        // begins the same.
        return presses
            ->filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(widget) + QLatin1Char(' ')))
            .size();
    };
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // A press on a board that is gone reaches nothing: the program has
        // to end.
        if (!BoardShown())
            return EndsWithoutBoard();
        // Counted anew for each attempt, before the press goes out, so that only a rise above this
        // number shows an arrival and earlier presses do not count.
        const std::optional<qsizetype> before = pressesOnWidget();
        if (!Press(client))
            return false;
        if (!before)
            return true;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < RealProgram::ChangeWaitMs && IsRunning()) {
            if (pressesOnWidget() > before)
                return true;
            // A window over the board ends the wait early, as it may have taken the press.
            if (!WindowsOverBoard().isEmpty())
                break;
            QTest::qWait(50);
        }
        if (!IsRunning())
            return true;
        QStringList over;
        for (qulonglong window : WindowsOverBoard())
            over << DescribeWindow(window);
        if (over.isEmpty()) {
            SetError(QStringLiteral("the press on %1 did not reach it within %2 s, and nothing stands over the "
                                    "board.\nShown:\n%3")
                         .arg(widget)
                         .arg(RealProgram::ChangeWaitMs / 1000)
                         .arg(DescribeDisplay().join(QLatin1Char('\n'))));
            return false;
        }
        qInfo("the press on %s did not reach it (attempt %d): a window came over the board: %s", qPrintable(widget),
              attempt, qPrintable(over.join(QStringLiteral("; "))));
        if (!CloseWindowsOverBoard())
            break;
    }
    // Reached when a window stays open, or when the fifth attempt has also been used up.
    SetError(QStringLiteral("the press on %1 never reached it: what stands over the board does not close.\nShown:\n%2")
                 .arg(widget, DescribeDisplay().join(QLatin1Char('\n'))));
    return false;
}

void TRealGame::Kill()
{
    // process_ is kept after the kill, so Log() can still collect what the program wrote before it
    // ended.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}
