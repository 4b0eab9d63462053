#include "memorysoak.h"

#include "boardcolours.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "referencemarks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Board;
using RealProgram::ChangeWaitMs;

std::optional<TProcessMemory> ReadProcessMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    TProcessMemory memory;
    bool resident = false;
    bool anonymous = false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "VmRSS:")
            memory.ResidentKiB = fields[1].toLongLong(&resident);
        else if (fields[0] == "RssAnon:")
            memory.PrivateKiB = fields[1].toLongLong(&anonymous);
    }
    if (!resident || !anonymous)
        return std::nullopt;
    return memory;
}

namespace {

// The growth of one of the readings, `kib` of each sample's memory.
template <typename TReading> TGrowth Growth(const QList<TMemorySample>& samples, TReading kib)
{
    TGrowth growth;
    if (samples.size() < 2)
        return growth;
    double meanRound = 0;
    double meanKiB = 0;
    for (const TMemorySample& sample : samples) {
        meanRound += sample.Round;
        meanKiB += double(kib(sample.Memory));
    }
    meanRound /= double(samples.size());
    meanKiB /= double(samples.size());
    double covariance = 0;
    double variance = 0;
    for (const TMemorySample& sample : samples) {
        covariance += (sample.Round - meanRound) * (double(kib(sample.Memory)) - meanKiB);
        variance += (sample.Round - meanRound) * (sample.Round - meanRound);
    }
    growth.PerThousandRounds = variance > 0 ? 1000 * covariance / variance : 0;
    growth.FirstToLastKiB = kib(samples.last().Memory) - kib(samples.first().Memory);
    return growth;
}

BoardView::TFills Fills(const std::array<int, SlotCount>& code)
{
    BoardView::TFills fills{};
    for (size_t slot = 0; slot < fills.size(); ++slot)
        fills[slot] = CodeColours[code[slot]].Rgb;
    return fills;
}

QString Words(const std::array<int, SlotCount>& code)
{
    QStringList words;
    for (int colour : code)
        words << CodeWord(colour);
    return words.join(QLatin1Char(' '));
}

// The try stands in the entry row over `row`, and "Submeter" is enabled.
bool Painted(const QImage& view, int row, const std::array<int, SlotCount>& code)
{
    return BoardView::CurrentRow(view) == row
        && BoardView::Mismatches(view, BoardView::EntryRowOver(row, Fills(code))).isEmpty()
        && BoardView::SubmeterLooks(view, true).isEmpty();
}

// The game given up after this try in row 1: no entry row, the try in the
// row's pegs, the code uncovered.
bool GivenUp(const QImage& view, const std::array<int, SlotCount>& code)
{
    return BoardView::CurrentRow(view) == 0
        && BoardView::Mismatches(view, BoardView::BoardPegsOf(1, Fills(code))).isEmpty()
        && BoardView::CodeUncovered(view).isEmpty();
}

} // namespace

TGrowth ResidentGrowth(const QList<TMemorySample>& samples)
{
    return Growth(samples, [](const TProcessMemory& memory) { return memory.ResidentKiB; });
}
TGrowth PrivateGrowth(const QList<TMemorySample>& samples)
{
    return Growth(samples, [](const TProcessMemory& memory) { return memory.PrivateKiB; });
}

TMemorySoak::TMemorySoak(TRealGame& game, TSettings settings)
    : game_(game),
      settings_(settings),
      random_(settings.Seed)
{
    // The hidden code has four different colours.
    for (int a = 0; a < CodeCount; ++a)
        for (int b = 0; b < CodeCount; ++b)
            for (int c = 0; c < CodeCount; ++c)
                for (int d = 0; d < CodeCount; ++d)
                    if (a != b && a != c && a != d && b != c && b != d && c != d)
                        allCodes_ << TCode{a, b, c, d};
}

bool TMemorySoak::Fail(const QString& what)
{
    error_ = what + QStringLiteral("\nShown:\n") + game_.DescribeDisplay().join(QLatin1Char('\n'));
    game_.View().save(QStringLiteral("memorysoak-failure.png"));
    error_ += QStringLiteral("\nThe board as last seen: memorysoak-failure.png");
    if (!game_.IsRunning()) {
        const std::optional<int> exitCode = game_.WaitForExit(ChangeWaitMs);
        error_ += QStringLiteral("\nThe program has ended (%1); its last words:\n%2")
                      .arg(exitCode ? QStringLiteral("exit code %1").arg(*exitCode) : QStringLiteral("abnormally"),
                           game_.Log().right(2000));
    } else if (const QString logged = game_.PressLogTail(); !logged.isEmpty()) {
        // The sanitized program logs the input its widgets got, and the
        // clicks and windows it made of it.
        error_ += QStringLiteral("\nThe last of the program's press log:\n") + logged;
    }
    return false;
}

QList<TRealGame::TInput> TMemorySoak::Paint(int row, const TCode& code, bool slotsInTurn)
{
    std::array<int, SlotCount> order{1, 2, 3, 4};
    if (!slotsInTurn)
        std::shuffle(order.begin(), order.end(), random_);
    QList<TRealGame::TInput> inputs;
    for (int slot : order) {
        inputs << TRealGame::TInput{Middle(EntrySlot(row, slot)), {}};
        inputs << TRealGame::TInput{Middle(ColourShapeOfCode(row, code[size_t(slot - 1)])), {}};
    }
    return inputs;
}

bool TMemorySoak::Sees(const std::function<bool(const QImage&)>& shown)
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (shown(game_.View()))
            return true;
        QTest::qWait(50);
    } while (clock.elapsed() < ChangeWaitMs && game_.IsRunning());
    return false;
}

bool TMemorySoak::Try(int row, const TCode& code, bool withLetter, bool slotsInTurn,
                      const QList<TRealGame::TInput>& after)
{
    QList<TRealGame::TInput> inputs = Paint(row, code, slotsInTurn);
    if (!withLetter) {
        inputs << TRealGame::TInput{Middle(SubmeterButton), {}} << after;
        return game_.Send(inputs) || Fail(QStringLiteral("the input could not be sent"));
    }
    // "Submeter" and "Sair" share the S: while "Submeter" is enabled, Alt+S
    // submits. The presses may still be on their way while the board shows
    // less.
    if (!game_.Send(inputs))
        return Fail(QStringLiteral("the input could not be sent"));
    if (!Sees([&](const QImage& view) { return Painted(view, row, code); }))
        return Fail(QStringLiteral("the try over row %1 does not show painted with %2").arg(row).arg(Words(code)));
    return game_.Send(QList<TRealGame::TInput>{{{}, QStringLiteral("alt+s")}} << after)
        || Fail(QStringLiteral("the input could not be sent"));
}

std::optional<int> TMemorySoak::SettledRow(int expected)
{
    std::optional<int> row;
    QElapsedTimer clock;
    clock.start();
    do {
        row = BoardView::CurrentRow(game_.View());
        if (row == expected)
            return row;
        QTest::qWait(50);
    } while (clock.elapsed() < ChangeWaitMs && game_.IsRunning());
    return row;
}

bool TMemorySoak::PlainRound(int round, bool check)
{
    // A colour twice: the hidden code has four different ones, so the try
    // never wins and no win message stops the input that follows. Never the
    // last round's try, which the board shows until the new game.
    TCode code;
    do {
        for (int& colour : code)
            colour = int(random_() % CodeCount);
        code[round % SlotCount] = code[(round + 1) % SlotCount];
    } while (code == lastCode_);
    lastCode_ = code;
    const bool letters = round % 2 == 1;
    const bool inTurn = round % 3 != 0;
    const TRealGame::TInput giveUp
        = letters ? TRealGame::TInput{{}, QStringLiteral("alt+d")} : TRealGame::TInput{Middle(DesistirButton), {}};
    const bool againByLetter = round % 4 < 2;
    const TRealGame::TInput again = againByLetter ? TRealGame::TInput{{}, QStringLiteral("alt+n")}
                                                  : TRealGame::TInput{Middle(NovoJogoButton), {}};
    if (!check) {
        if (letters || !againByLetter)
            return Try(1, code, letters, inTurn, {giveUp, again});
        // Alt+N, too, waits for the presses before it.
        if (!Try(1, code, letters, inTurn, {giveUp}))
            return false;
        if (!Sees([&](const QImage& view) { return GivenUp(view, code); }))
            return Fail(QStringLiteral("round %1: the game does not show given up after the try").arg(round));
        return game_.Send({again}) || Fail(QStringLiteral("the input could not be sent"));
    }
    if (!Try(1, code, letters, inTurn))
        return false;
    if (const auto row = SettledRow(2); row != 2)
        return Fail(QStringLiteral("round %1: after the try the board shows row %2, not 2")
                        .arg(round)
                        .arg(row ? QString::number(*row) : QStringLiteral("?")));
    if (!game_.Send({giveUp}) || SettledRow(0) != 0)
        return Fail(QStringLiteral("round %1: giving up did not end the game").arg(round));
    if (!game_.Send({again}) || SettledRow(1) != 1)
        return Fail(QStringLiteral("round %1: no new game came").arg(round));
    return true;
}

bool TMemorySoak::HelpRound(int round)
{
    if (!game_.Send({{Middle(HelpButton), {}}}))
        return Fail(QStringLiteral("the press on Ajuda could not be sent"));
    const auto helpWindows = [this] { return game_.Windows(RealProgram::HelpCaption); };
    if (!QTest::qWaitFor([&] { return !helpWindows().isEmpty(); }, ChangeWaitMs))
        return Fail(QStringLiteral("round %1: the help window did not open").arg(round));
    // Esc closes it where it has the keyboard; the close request always.
    if (round % 20 == 0)
        game_.Keys(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([&] { return helpWindows().isEmpty(); }, round % 20 == 0 ? 2000 : 0)) {
        for (qulonglong window : helpWindows())
            game_.RequestClose(window);
    }
    if (!QTest::qWaitFor([&] { return helpWindows().isEmpty(); }, ChangeWaitMs))
        return Fail(QStringLiteral("round %1: the help window did not close").arg(round));
    return true;
}

bool TMemorySoak::WinningRound()
{
    QList<TCode> candidates = allCodes_;
    for (int row = 1; row <= RowCount; ++row) {
        const TCode guess = candidates.at(int(random_() % quint32(candidates.size())));
        if (!Try(row, guess, row % 2 == 0, true))
            return false;
        // The win message, or the marks and the next row, the board still
        // for a moment (marks are painted one by one; the message comes after
        // the last).
        const int next = row == RowCount ? 0 : row + 1;
        const auto won = [this] { return !game_.WindowsOverBoard().isEmpty(); };
        QImage view;
        bool settled = false;
        QElapsedTimer clock;
        clock.start();
        while (!settled && !won() && clock.elapsed() < ChangeWaitMs) {
            view = game_.View();
            if (BoardView::CurrentRow(view) == next) {
                QTest::qWait(200);
                settled = !won() && game_.View() == view;
            } else {
                QTest::qWait(50);
            }
        }
        if (won() || BoardView::CountHoles(view, row, BlackRgb) == SlotCount) {
            if (!game_.CloseWinMessageAndStartAgain() || SettledRow(1) != 1)
                return Fail(QStringLiteral("no win message came, or it did not close, or no new game came"));
            ++wins_;
            return true;
        }
        if (!settled)
            return Fail(QStringLiteral("try %1 of a game played to its win did not go in").arg(row));
        const TMarkCount marks{BoardView::CountHoles(view, row, BlackRgb), BoardView::CountHoles(view, row, WhiteRgb)};
        candidates.removeIf([&](const TCode& code) { return ReferenceMarkCount(guess, code) != marks; });
        if (candidates.isEmpty())
            return Fail(QStringLiteral("the marks of try %1 fit no hidden code").arg(row));
    }
    // Ten tries without the win: the game is over; a new one.
    return (game_.Send({{Middle(NovoJogoButton), {}}}) && SettledRow(1) == 1)
        || Fail(QStringLiteral("no new game came after a lost game"));
}

std::optional<QList<TMemorySample>> TMemorySoak::Play(const std::function<void(const TMemorySample&)>& progress)
{
    QList<TMemorySample> samples;
    const qint64 pid = game_.Process() ? game_.Process()->processId() : 0;
    const auto read = [&](int round) {
        const std::optional<TProcessMemory> memory = ReadProcessMemory(pid);
        if (!memory) {
            // An ended program is a zombie until it is reaped: its status
            // holds no memory any more. Reaped, it tells how it ended.
            game_.WaitForExit(ChangeWaitMs);
            return Fail(QStringLiteral("round %1: the program is gone").arg(round));
        }
        samples << TMemorySample{round, *memory};
        if (progress)
            progress(samples.last());
        return true;
    };
    if (SettledRow(1) != 1)
        return Fail(QStringLiteral("the board shows no new game")), std::nullopt;
    if (!read(0))
        return std::nullopt;
    for (int round = 1; round <= settings_.Rounds; ++round) {
        const bool reading = round % settings_.ReadEvery == 0;
        const bool played
            = settings_.WinEvery > 0 && round % settings_.WinEvery == 0 ? WinningRound() : PlainRound(round, reading);
        if (!played || (round % 10 == 0 && !HelpRound(round)) || (reading && !read(round)))
            return std::nullopt;
    }
    // The evening ends with "Sair", the one button left, and the program
    // ends well.
    if (!game_.Send({{Middle(SairButton), {}}}))
        return Fail(QStringLiteral("the press on Sair could not be sent")), std::nullopt;
    if (const std::optional<int> exitCode = game_.WaitForExit(ChangeWaitMs); exitCode != 0)
        return Fail(QStringLiteral("after Sair the program %1")
                        .arg(exitCode ? QStringLiteral("ended with exit code %1").arg(*exitCode)
                                      : QStringLiteral("did not end well"))),
               std::nullopt;
    return samples;
}
