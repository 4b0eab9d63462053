#pragma once

// Small helpers shared by the tests of the game rules: a compact text
// notation for codes, marks, holes and whole game states, so that tables of
// cases stay readable and a failure prints what differs. The scripted source
// of chance and the win messages come from the tests' common support.

#include "rules/gamestate.h"
#include "rules/randomsource.h"
#include "rules/submission.h"
#include "scriptedrandom.h"
#include "winmessages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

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
