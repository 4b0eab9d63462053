/*
 * Finds the board's components by object name and compares what they show with the soak's model of
 * the game. TSoak::Build calls Find for each board it builds; the pointers stored there then serve
 * both the driver, which presses the shapes and asks which slot or code they stand for, and
 * CheckBoard, which TSoak::Check calls after an event. The checks only read. Each returns the text
 * of the first difference it meets, and an empty string means agreement.
 */
#include "soakboard.h"

#include "boardcolours.h"
#include "boardfixture.h"
#include "boardgeometry.h"

#include <algorithm>

// Looks up every part again, since the pointers belong to one board and dangle once that board is
// destroyed. It must run after a new board is built and before anything is pressed or checked.
void TSoakParts::Find(const TBoardFixture& f)
{
    // Joins prefix and numbers without a separator: ("p", 10, 4) gives "p104" and ("Atual", 2)
    // gives "Atual2". A second number of 0 means there is none, which works because rows and slots
    // count from 1.
    auto name = [](const char* prefix, int a, int b = 0) {
        return QLatin1String(prefix) + QString::number(a) + (b ? QString::number(b) : QString());
    };
    // The list is appended to below, so without clearing it a second call would keep pointers into
    // the previous board.
    Inert.clear();
    for (int n = 1; n <= 4; ++n) {
        Slot[n] = f.Shape(name("Atual", n));
        Hidden[n] = f.Shape(name("Segredo", n));
        Inert << Hidden[n];
    }
    for (int code = 0; code < 6; ++code)
        Colour[code] = f.Shape(ColourShapeOfCode(code));
    for (int row = 1; row <= 10; ++row) {
        Inert << f.Widget(name("pp", row)) << f.Widget(name("pr", row));
        for (int n = 1; n <= 4; ++n) {
            Peg[row][n] = f.Shape(name("p", row, n));
            Hole[row][n] = f.Shape(name("r", row, n));
            Inert << Peg[row][n] << Hole[row][n];
        }
    }
    Tampa = f.Widget(QStringLiteral("Tampa"));
    // The panel is reached through its child, so Tampa has to be found first.
    Lid = Tampa->parentWidget();
    Inert << Tampa << Lid;
    Bar = f.Widget(QStringLiteral("PainelCores"));
    Entry = f.Widget(QStringLiteral("Atual"));
    Submit = f.Button(QStringLiteral("btSubmeter"));
    NewGame = f.Button(QStringLiteral("btNovoJogo"));
    GiveUp = f.Button(QStringLiteral("Desisitir"));
    Leave = f.Button(QStringLiteral("btSair"));
    Help = f.Widget(QStringLiteral("sbHelp"));
}

// Compares pointers, so it knows only shapes of the board last given to Find. Index 0 of Slot is
// unused, which leaves 0 free to mean "not a slot".
int TSoakParts::SlotNumber(const TCircleShape* shape) const
{
    for (int n = 1; n <= 4; ++n)
        if (shape == Slot[n])
            return n;
    return 0;
}

// Code 0 is a real colour, so "no colour shape" has to be -1; callers test for >= 0.
int TSoakParts::CodeOfShape(const TCircleShape* shape) const
{
    for (int code = 0; code < 6; ++code)
        if (shape == Colour[code])
            return code;
    return -1;
}

namespace {

QString CheckState(const TGameState& s, const TSoakModel& m)
{
    // The model's code was read from the board when the game started, so this notices a code that
    // changes later in the same game.
    if (CodeOf(s.Secret) != m.Secret)
        return QStringLiteral("hidden code %1 changed to %2").arg(CodeText(m.Secret), CodeText(CodeOf(s.Secret)));
    if (s.Row != m.Row)
        return QStringLiteral("row %1, expected %2").arg(s.Row).arg(m.Row);
    if (s.ChoiceCount != m.Choices)
        return QStringLiteral("%1 choices, expected %2").arg(s.ChoiceCount).arg(m.Choices);
    if (s.SelectedSlot != m.Selected)
        return QStringLiteral("slot %1 selected, expected %2").arg(s.SelectedSlot).arg(m.Selected);
    if (CodeOf(s.EntryCodes) != m.Entry)
        return QStringLiteral("entry codes %1, expected %2").arg(CodeText(CodeOf(s.EntryCodes)), CodeText(m.Entry));
    return {};
}

// The hidden pegs carry the code all the time; they show only once the game
// is over, in front of the lid picture.
QString CheckLid(const TSoakParts& parts, const TSoakModel& m)
{
    for (int i = 1; i <= 4; ++i) {
        // Equality is the failure here: the pegs must be hidden while the game runs and visible
        // once it is over.
        if (parts.Hidden[i]->isVisible() == m.Running)
            return QStringLiteral("Segredo%1 %2 while the game is %3")
                .arg(i)
                .arg(m.Running ? "shown" : "hidden", m.Running ? "running" : "over");
        // Checked even while the pegs are hidden. Pegs count from 1 and the code's places from 0,
        // hence i - 1.
        if (parts.Hidden[i]->brushColor() != CodeColour(m.Secret[i - 1]))
            return QStringLiteral("Segredo%1 is %2, hidden code %3")
                .arg(i)
                .arg(ColourName(parts.Hidden[i]->brushColor()), CodeText(m.Secret));
    }
    if (!parts.Tampa->isVisible())
        return QStringLiteral("the lid picture is not shown");
    // Qt keeps sibling widgets in stacking order in children(): a later index is drawn in front of
    // an earlier one.
    const QObjectList lid = parts.Lid->children();
    const qsizetype tampaAt = lid.indexOf(parts.Tampa);
    // The start values lie outside the list, so the first peg replaces both; the loop leaves the
    // lowest and highest index of the four pegs.
    qsizetype pegsFrom = lid.size(), pegsTo = -1;
    for (int i = 1; i <= 4; ++i) {
        pegsFrom = std::min(pegsFrom, lid.indexOf(parts.Hidden[i]));
        pegsTo = std::max(pegsTo, lid.indexOf(parts.Hidden[i]));
    }
    // With the pegs at 1 to 4, a running game needs the picture above index 4, in front of them
    // all; once the game is over it must be below index 1, behind them all.
    if (m.Running ? tampaAt < pegsTo : tampaAt > pegsFrom)
        return QStringLiteral("the lid picture is %1 the hidden pegs while the game is %2")
            .arg(m.Running ? "not in front of" : "not behind", m.Running ? "running" : "over");
    return {};
}

// While a game runs: the entry row and the colour bar at the current row,
// the entry slots' fills and outlines, nothing covering what the player presses.
QString CheckEntry(const TSoakParts& parts, const QWidget& board, const TSoakModel& m)
{
    // Positions are relative to the parent and follow the model's row, which CheckState has
    // already matched with the board's.
    if (parts.Entry->geometry().topLeft() != QPoint(Board::EntryRowLeft, Board::EntryRowTop(m.Row)))
        return QStringLiteral("entry row at %1,%2 on row %3").arg(parts.Entry->x()).arg(parts.Entry->y()).arg(m.Row);
    if (parts.Bar->geometry().topLeft() != QPoint(Board::ColourBarLeft, Board::ColourBarTop(m.Row)))
        return QStringLiteral("colour bar at %1,%2 on row %3").arg(parts.Bar->x()).arg(parts.Bar->y()).arg(m.Row);
    for (int n = 1; n <= 4; ++n) {
        // The code alone cannot tell an unpainted slot, as 0 is also a colour; the model's Painted
        // flag decides whether silver is expected.
        const QColor fill = m.Painted[n - 1] ? CodeColour(m.Entry[n - 1]) : Silver;
        if (parts.Slot[n]->brushColor() != fill)
            return QStringLiteral("Atual%1 is %2, expected %3")
                .arg(n)
                .arg(ColourName(parts.Slot[n]->brushColor()), ColourName(fill));
        // The expected outline comes from the model's own flag for each slot; the selected slot is
        // only named in the message.
        const QColor outline = m.WhiteOutline[n - 1] ? White : Black;
        if (parts.Slot[n]->penColor() != outline)
            return QStringLiteral("Atual%1 outlined %2, expected %3 (slot %4 selected)")
                .arg(n)
                .arg(ColourName(parts.Slot[n]->penColor()), ColourName(outline))
                .arg(m.Selected);
    }
    // Nothing covers the colour shapes and the entry slots: the player
    // reaches each of them at its centre.
    for (TCircleShape* shape : {parts.Slot[1], parts.Slot[2], parts.Slot[3], parts.Slot[4], parts.Colour[0],
                                parts.Colour[1], parts.Colour[2], parts.Colour[3], parts.Colour[4], parts.Colour[5]})
        if (board.childAt(shape->mapTo(&board, shape->rect().center())) != shape)
            return QStringLiteral("%1 is covered").arg(shape->objectName());
    return {};
}

// The rows below the current one hold the tries, the others are empty.
QString CheckRows(const TSoakParts& parts, const TSoakModel& m)
{
    for (int row = 1; row <= 10; ++row) {
        // With m.Row at 4, rows 1 to 3 must show their tries and rows 4 to 10 must be silver. Row
        // 10 counts as played only when m.Row is 11.
        const bool played = row < m.Row;
        TMarkCount shown;
        for (int n = 1; n <= 4; ++n) {
            const QColor peg = parts.Peg[row][n]->brushColor();
            const QColor expected = played ? CodeColour(m.Submitted[row][n - 1]) : Silver;
            if (peg != expected)
                return QStringLiteral("p%1%2 is %3, expected %4")
                    .arg(row)
                    .arg(n)
                    .arg(ColourName(peg), ColourName(expected));
            // Marks are counted, not compared hole by hole, so their order within the row is free.
            // A colour other than black, white or silver fails at once.
            const QColor hole = parts.Hole[row][n]->brushColor();
            if (hole == Black)
                ++shown.Blacks;
            else if (hole == White)
                ++shown.Whites;
            else if (hole != Silver)
                return QStringLiteral("r%1%2 is %3").arg(row).arg(n).arg(ColourName(hole));
        }
        // Asked for unplayed rows too, where four silver holes count as 0 black and 0 white.
        const TMarkCount expected = m.ExpectedMarks(row);
        if (shown != expected)
            return QStringLiteral("row %1 (try %2, hidden %3) shows %4 black and %5 white, expected %6 and %7")
                .arg(row)
                .arg(CodeText(m.Submitted[row]), CodeText(m.Secret))
                .arg(shown.Blacks)
                .arg(shown.Whites)
                .arg(expected.Blacks)
                .arg(expected.Whites);
    }
    return {};
}

} // namespace

// Expects the board itself to be shown, because Qt reports children of a hidden window as not
// visible; TSoak::Check tests that first. The state is compared before the widgets, so a wrong row
// is reported as such and not as a misplaced entry row.
QString CheckBoard(const TSoakParts& parts, const QWidget& board, const TGameState& state, const TSoakModel& m)
{
    if (QString failure = CheckState(state, m); !failure.isEmpty())
        return failure;
    if (parts.Submit->isEnabled() != m.SubmitEnabled())
        return QStringLiteral("Submeter %1 with %2 choices, game %3")
            .arg(parts.Submit->isEnabled() ? "enabled" : "disabled")
            .arg(m.Choices)
            .arg(m.Running ? "running" : "over");
    if (parts.Bar->isVisible() != m.Running || parts.Entry->isVisible() != m.Running)
        return QStringLiteral("colour bar %1, entry row %2, game %3")
            .arg(parts.Bar->isVisible() ? "shown" : "hidden", parts.Entry->isVisible() ? "shown" : "hidden",
                 m.Running ? "running" : "over");
    if (QString failure = CheckLid(parts, m); !failure.isEmpty())
        return failure;
    // Once the game is over the bar and entry row are hidden, and childAt passes over hidden
    // widgets, so the reachability test would fail.
    if (m.Running)
        if (QString failure = CheckEntry(parts, board, m); !failure.isEmpty())
            return failure;
    return CheckRows(parts, m);
}
