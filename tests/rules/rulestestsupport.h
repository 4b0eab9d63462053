#pragma once

// Small helpers shared by the tests of the game rules: a scripted source of
// chance that records every call, and a compact text notation for codes,
// marks, holes and whole game states, so that tables of cases stay readable
// and a failure prints what differs.

#include "gamestate.h"
#include "randomsource.h"
#include "submission.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <utility>

// The win messages after a win at rows 2 to 10, by the draw that picks them,
// written out here rather than taken from the program.
inline const QByteArray WinMessageTexts[5] = {
    "Golpe de mestre !!",
    "Boa estratégia !!",
    "Muito fácil !!",
    "Bem pensado !!",
    "Nada impossível de se resolver !!",
};

// A source that hands out scripted values in order and records every call:
// "R" for a reseed, "D<n>" for a draw of n. A reseed does not restart the
// script. Once the script is used up it notes the overrun and counts 0, 1,
// 2, ... modulo n, so that a redraw loop still ends and the test can fail on
// the overrun instead of hanging.
class TScriptedRandom final : public TRandomSource {
public:
    explicit TScriptedRandom(QList<int> script = {}) : script_(std::move(script)) {}

    void Reseed() override { calls_ << QStringLiteral("R"); }

    int Draw(int n) override
    {
        calls_ << QStringLiteral("D%1").arg(n);
        if (next_ < script_.size())
            return script_[next_++];
        overrun_ = true;
        return n > 0 ? fallback_++ % n : 0;
    }

    QString Log() const { return calls_.join(QLatin1Char(' ')); }
    void ClearLog() { calls_.clear(); }
    bool Overrun() const { return overrun_; }
    qsizetype Unused() const { return script_.size() - next_; }

private:
    QList<int> script_;
    qsizetype next_ = 0;
    int fallback_ = 0;
    bool overrun_ = false;
    QStringList calls_;
};

// "0123" -> the four codes, slot 1 first.
inline TFour<TPegColor> Codes(const QString& digits)
{
    TFour<TPegColor> codes;
    for (int slot = 1; slot <= 4; ++slot)
        codes[slot] = static_cast<TPegColor>(digits.at(slot - 1).digitValue());
    return codes;
}

inline QString CodesText(const TFour<TPegColor>& codes)
{
    QString text;
    for (int slot = 1; slot <= 4; ++slot)
        text += QString::number(int(codes[slot]));
    return text;
}

// Marks as one letter each: N none, B black, W white.
inline QString MarksText(const TFour<TPegMark>& marks)
{
    QString text;
    for (int slot = 1; slot <= 4; ++slot) {
        switch (marks[slot]) {
        case pmNone: text += QLatin1Char('N'); break;
        case pmBlack: text += QLatin1Char('B'); break;
        case pmWhite: text += QLatin1Char('W'); break;
        default: text += QLatin1Char('?'); break;
        }
    }
    return text;
}

inline QString HolesText(const TFour<int>& holes)
{
    QString text;
    for (int slot = 1; slot <= 4; ++slot)
        text += QString::number(holes[slot]);
    return text;
}

inline QString StateText(const TGameState& s)
{
    return QStringLiteral("secret %1 row %2 entry %3 count %4 slot %5")
        .arg(CodesText(s.Secret))
        .arg(s.Row)
        .arg(CodesText(s.EntryCodes))
        .arg(s.ChoiceCount)
        .arg(s.SelectedSlot);
}

// What the player does in a try, as space-separated steps: "s2" selects
// entry slot 2, "c3" chooses colour code 3 for the selected slot.
// Answers "t" or "f" for every choice, in order.
inline QString Play(TGameState& state, const QString& steps)
{
    QString answers;
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int value = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('s')))
            SelectSlot(state, value);
        else
            answers += ChooseColor(state, value) ? QLatin1Char('t') : QLatin1Char('f');
    }
    return answers;
}

// The steps that paint slot 1 to 4 with the four digits, each slot selected first.
inline QString SlotBySlot(const char* digits)
{
    QStringList steps;
    for (int slot = 1; slot <= 4; ++slot)
        steps << QStringLiteral("s%1 c%2").arg(slot).arg(QLatin1Char(digits[slot - 1]));
    return steps.join(QLatin1Char(' '));
}

// A state in the middle of a game at `row`, entry row clean.
inline TGameState GameAt(int row, const QString& secret)
{
    TGameState state;
    state.Secret = Codes(secret);
    state.Row = row;
    state.SelectedSlot = 1;
    return state;
}

inline bool IsHoleOrder(const TFour<int>& holes)
{
    bool seen[5] = {};
    for (int slot = 1; slot <= 4; ++slot) {
        const int hole = holes[slot];
        if (hole < 1 || hole > 4 || seen[hole])
            return false;
        seen[hole] = true;
    }
    return true;
}

// The promises every result of a scored row keeps, whatever its case.
inline void CheckRowResult(const TRowResult& result, const TFour<TPegColor>& secret)
{
    int blacks = 0;
    for (int slot = 1; slot <= 4; ++slot)
        blacks += result.Marks[slot] == pmBlack;
    QCOMPARE(result.BlackCount, blacks);
    QCOMPARE(result.BlackCount == 4, result.SubmittedCodes == secret);
    QCOMPARE(result.IsLastRow, result.ScoredRow == 10);
    QVERIFY(result.ScoredRow >= 1 && result.ScoredRow <= 10);
    if (result.Outcome == roLost)
        QVERIFY(result.IsLastRow);
    if (result.Outcome == roContinue)
        QVERIFY(!result.IsLastRow);
    QCOMPARE(result.Outcome == roWon, result.BlackCount == 4);
    QCOMPARE(!result.Message.empty(), result.Outcome == roWon);
    QVERIFY2(IsHoleOrder(result.Holes), qPrintable(HolesText(result.Holes)));
}

// The state right after any submission of `row`: entry row clean, next row.
inline QString StateAfterSubmission(const QString& secret, int row)
{
    return QStringLiteral("secret %1 row %2 entry 0000 count 0 slot 1").arg(secret).arg(row + 1);
}
