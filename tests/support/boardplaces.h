#pragma once

// Where the board's parts stand in the game window's client area, and the
// colours they show, as the layout gives them: for the tests that press and
// read the real program on an X server.

#include <QPoint>
#include <QRect>
#include <QRgb>

constexpr int SlotCount = 4;

// Screen colours of the board.
constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

// The colour bar's six shapes, left to right, with their lefts inside the bar.
// `word` is what a screen reader says of the colour, in UTF-8.
struct TColourShape {
    const char* name;
    int left;
    QRgb colour;
    const char* word;
};
constexpr TColourShape ColourShapes[] = {
    {"aqua", 5, qRgb(0, 255, 255), "azul-piscina"}, {"lime", 32, qRgb(0, 255, 0), "verde"},
    {"red", 59, qRgb(255, 0, 0), "vermelho"},       {"fuchsia", 87, qRgb(255, 0, 255), "lilás"},
    {"blue", 114, qRgb(0, 0, 255), "azul"},         {"yellow", 141, qRgb(255, 255, 0), "amarelo"},
};
constexpr int Aqua = 0, Lime = 1, Red = 2, Fuchsia = 3, Yellow = 5;

// Places in the window's client area, in pixels. Rows count from 1 at the
// bottom; each is 41 pixels high and they touch.
constexpr int RowHeight = 41;
inline int BoardPanelTop(int row) { return 460 - RowHeight * row; }
constexpr int BoardPanelLeft = 51;
constexpr int PegLefts[SlotCount] = {10, 51, 93, 134};
constexpr int PegTop = 4;
constexpr int PegSize = 34;
constexpr int ResultPanelLeft = 5;
constexpr QPoint HolePlaces[SlotCount] = {{4, 4}, {25, 4}, {4, 22}, {25, 22}};
constexpr int HoleSize = 15;
constexpr QPoint LidPanel{51, 3};
constexpr int HiddenPegTop = 6; // the hidden pegs stand in the board pegs' columns
// The colour bar ends one pixel line above the current row; the entry row
// lies 3 pixels into the row, over its pegs.
constexpr int ColourBarLeft = 54;
constexpr int ColourBarHeight = 39;
inline int ColourBarTop(int row) { return BoardPanelTop(row) - ColourBarHeight - 1; }
constexpr int ColourShapeTop = 7;
constexpr int ColourShapeSize = 25;
constexpr int EntryRowLeft = 55;
inline int EntryRowTop(int row) { return BoardPanelTop(row) + 3; }
constexpr int EntrySlotLefts[SlotCount] = {6, 46, 90, 130};
constexpr int EntrySlotSize = 34;

constexpr QRect DesistirButton(232, 55, 63, 23);
constexpr QRect SairButton(232, 80, 63, 23);
constexpr QRect NovoJogoButton(232, 105, 63, 25);
constexpr QRect SubmeterButton(232, 133, 63, 25);

// The middle pixel of a circle or button: fully inside, whatever the rim's antialiasing.
inline QPoint Middle(int left, int top, int size) { return {left + size / 2, top + size / 2}; }
inline QPoint Middle(const QRect& place) { return {place.left() + place.width() / 2, place.top() + place.height() / 2}; }

inline QPoint ColourShapeCentre(int row, int shape)
{
    return Middle(ColourBarLeft + ColourShapes[shape].left, ColourBarTop(row) + ColourShapeTop, ColourShapeSize);
}
inline QPoint EntrySlotCentre(int row, int slot)
{
    return Middle(EntryRowLeft + EntrySlotLefts[slot - 1], EntryRowTop(row), EntrySlotSize);
}
// The top of an entry slot's outline, where the pen covers nearly the whole pixel.
inline QPoint EntrySlotRim(int row, int slot)
{
    return {EntryRowLeft + EntrySlotLefts[slot - 1] + EntrySlotSize / 2, EntryRowTop(row)};
}
inline QPoint PegCentre(int row, int slot)
{
    return Middle(BoardPanelLeft + PegLefts[slot - 1], BoardPanelTop(row) + PegTop, PegSize);
}
inline QPoint HoleCentre(int row, int hole)
{
    const QPoint place = HolePlaces[hole - 1];
    return Middle(ResultPanelLeft + place.x(), BoardPanelTop(row) + place.y(), HoleSize);
}
inline QPoint HiddenPegCentre(int slot)
{
    return Middle(LidPanel.x() + PegLefts[slot - 1], LidPanel.y() + HiddenPegTop, PegSize);
}
