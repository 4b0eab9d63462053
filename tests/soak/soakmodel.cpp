/*
 * Replays the player's actions on plain data to work out what the board should show. Presses fill
 * the entry row; Submit stores it and moves on until a win or row 10 ends the game.
 */
#include "soakmodel.h"

#include <algorithm>

TCode CodeOf(const TFour<TPegColor>& four) { return {int(four[1]), int(four[2]), int(four[3]), int(four[4])}; }

QString CodeText(const TCode& code)
{
    return QStringLiteral("%1,%2,%3,%4").arg(code[0]).arg(code[1]).arg(code[2]).arg(code[3]);
}

bool IsPlain(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys, bool doubleClick)
{
    return button == Qt::LeftButton && held == Qt::LeftButton
        && !(keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && !doubleClick;
}

void TSoakModel::Start(const TCode& secret)
{
    Running = true;
    Row = 1;
    Secret = secret;
    Submitted = {};
    NewTry();
    ++ClockReads;
}

void TSoakModel::NewTry()
{
    Entry = {};
    Painted = {};
    Choices = 0;
    Selected = 1;
    WhiteOutline = {true, false, false, false};
}

void TSoakModel::SlotPressed(int n, bool plain)
{
    // Any press moves the white outline off the selected slot and back onto
    // the one selected after it; only a plain press selects another slot.
    WhiteOutline[Selected - 1] = false;
    if (plain)
        Selected = n;
    WhiteOutline[Selected - 1] = true;
}

void TSoakModel::ColourPressed(int code, bool plain)
{
    if (!plain)
        return;
    Entry[Selected - 1] = code;
    Painted[Selected - 1] = true;
    // Counts presses, not slots: four colours put on slot 1 reach 4 while the other entries stay
    // 0.
    Choices = std::min(4, Choices + 1);
}

bool TSoakModel::EntryWins() const { return ReferenceMarkCount(Entry, Secret).Blacks == 4; }

void TSoakModel::Submit()
{
    // Must come before Entry is cleared, as EntryWins reads it.
    const bool won = EntryWins();
    Submitted[Row] = Entry;
    ++ClockReads;
    const bool last = Row == 10;
    // Advances even after row 10: at 11, ExpectedMarks counts row 10 as played.
    ++Row;
    Entry = {};
    Painted = {};
    Choices = 0;
    Selected = 1;
    // A finished game keeps its outline where it was, though Selected is back at 1.
    if (won || last)
        Running = false;
    else
        WhiteOutline = {true, false, false, false};
}

TMarkCount TSoakModel::ExpectedMarks(int row) const
{
    return row < Row ? ReferenceMarkCount(Submitted[row], Secret) : TMarkCount{};
}
