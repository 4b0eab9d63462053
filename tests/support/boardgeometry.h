#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <iterator>

// Where things stand on the board, in the window's client area at 96 pixels
// per inch, as the game window's layout gives them. Rows count from 1 at the
// bottom to 10 at the top; slots and holes from 1 to 4.
namespace Board {

constexpr QSize ClientSize(302, 463);
constexpr int SlotCount = 4;
constexpr int RowCount = 10;

// The board rows: 41 pixels high, touching, the lowest ending at 460.
constexpr int RowHeight = 41;
constexpr int RowPanelTop(int row) { return 460 - RowHeight * row; }
constexpr int BoardPanelLeft = 51;
constexpr int BoardPanelWidth = 178;
constexpr QRect BoardPanel(int row) { return {BoardPanelLeft, RowPanelTop(row), BoardPanelWidth, RowHeight}; }

// Board pegs inside their row's board panel.
constexpr int PegLefts[SlotCount] = {10, 51, 93, 134};
constexpr int PegTop = 4;
constexpr int PegSize = 34;
constexpr QRect Peg(int row, int slot)
{
    return {BoardPanelLeft + PegLefts[slot - 1], RowPanelTop(row) + PegTop, PegSize, PegSize};
}

// Result holes inside their row's result panel, beside the board panel.
constexpr int ResultPanelLeft = 5;
constexpr int ResultPanelWidth = 45;
constexpr QPoint HolePlaces[SlotCount] = {{4, 4}, {25, 4}, {4, 22}, {25, 22}};
constexpr int HoleSize = 15;
constexpr QRect Hole(int row, int hole)
{
    return {ResultPanelLeft + HolePlaces[hole - 1].x(), RowPanelTop(row) + HolePlaces[hole - 1].y(), HoleSize,
            HoleSize};
}

// The lid above row 10: its panel, the picture filling the panel's inside,
// and the hidden pegs in the board pegs' columns.
constexpr QRect LidPanel(51, 3, 178, 46);
constexpr int PanelFrame = 3; // outer bevel, border, inner bevel
constexpr QRect LidPicture(LidPanel.left() + PanelFrame, LidPanel.top() + PanelFrame, 172, 40);
constexpr int HiddenPegTop = 6;
constexpr QRect HiddenPeg(int slot)
{
    return {LidPanel.left() + PegLefts[slot - 1], LidPanel.top() + HiddenPegTop, PegSize, PegSize};
}

// The colour bar stands directly above the current row, ending one pixel
// line above it; its shapes from left to right, by code.
constexpr int ColourBarLeft = 54;
constexpr int ColourBarHeight = 39;
constexpr int ColourBarTop(int row) { return RowPanelTop(row) - ColourBarHeight - 1; }
constexpr int ColourBarWidth = 171;
constexpr QRect ColourBar(int row) { return {ColourBarLeft, ColourBarTop(row), ColourBarWidth, ColourBarHeight}; }
constexpr int ColourShapeTop = 7;
constexpr int ColourShapeSize = 25;
struct TColourShapePlace {
    int Code;
    int Left;
};
constexpr TColourShapePlace ColourBarShapes[6] = {{5, 5}, {2, 32}, {3, 59}, {4, 87}, {0, 114}, {1, 141}};
// The bar's shapes by their colours, 0 to 5 from the left.
namespace BarShape {
constexpr int Aqua = 0, Lime = 1, Red = 2, Fuchsia = 3, Blue = 4, Yellow = 5;
}
constexpr QRect ColourShapeAt(int row, int shape)
{
    return {ColourBarLeft + ColourBarShapes[shape].Left, ColourBarTop(row) + ColourShapeTop, ColourShapeSize,
            ColourShapeSize};
}
// The bar's shape of a colour code.
constexpr QRect ColourShapeOfCode(int row, int code)
{
    for (int shape = 0; shape < int(std::size(ColourBarShapes)); ++shape)
        if (ColourBarShapes[shape].Code == code)
            return ColourShapeAt(row, shape);
    return {};
}

// The entry row lies 3 pixels into the current row's board panel, over its pegs.
constexpr int EntryRowLeft = 55;
constexpr int EntryRowTop(int row) { return RowPanelTop(row) + 3; }
constexpr QSize EntryRowSize(169, 34);
constexpr QRect EntryRow(int row) { return {QPoint(EntryRowLeft, EntryRowTop(row)), EntryRowSize}; }
constexpr int EntrySlotLefts[SlotCount] = {6, 46, 90, 130};
constexpr int EntrySlotSize = 34;
constexpr QRect EntrySlot(int row, int slot)
{
    return {EntryRowLeft + EntrySlotLefts[slot - 1], EntryRowTop(row), EntrySlotSize, EntrySlotSize};
}

// The help button "Ajuda", left of the lid.
constexpr QRect HelpButton(4, 5, 45, 41);

// The push buttons, top down.
constexpr QRect DesistirButton(232, 55, 63, 23);
constexpr QRect SairButton(232, 80, 63, 23);
constexpr QRect NovoJogoButton(232, 105, 63, 25);
constexpr QRect SubmeterButton(232, 133, 63, 25);

// The middle pixel of a circle or button: fully inside, whatever the
// antialiasing of a rim.
constexpr QPoint Middle(const QRect& place)
{
    return {place.left() + place.width() / 2, place.top() + place.height() / 2};
}
// The exact centre of a place, for scaled screens.
constexpr QPointF Centre(const QRect& place)
{
    return {place.left() + place.width() / 2.0, place.top() + place.height() / 2.0};
}

} // namespace Board
