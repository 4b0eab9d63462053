#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

// Places of the board window's client area that the real-window keyboard and
// soak tests press and look at, in pixels.
namespace BoardPlaces {

constexpr QSize WindowSize(302, 463);
constexpr QRect HelpButton(4, 5, 45, 41);
constexpr QRect DesistirButton(232, 55, 63, 23);
constexpr QRect SairButton(232, 80, 63, 23);
constexpr QRect NovoJogoButton(232, 105, 63, 25);
constexpr QRect SubmeterButton(232, 133, 63, 25);

// Rows count from 1 at the bottom, 41 pixels each; the colour bar ends one
// pixel line above the current row, the entry row lies 3 pixels into it.
inline int BoardPanelTop(int row) { return 460 - 41 * row; }
inline QPoint ColourShapeCentre(int row, int shape) // shape 0..5, left to right
{
    constexpr int lefts[6] = {5, 32, 59, 87, 114, 141};
    return {54 + lefts[shape] + 12, BoardPanelTop(row) - 40 + 7 + 12};
}
inline QPoint EntrySlotCentre(int row, int slot) // slot 1..4
{
    constexpr int lefts[4] = {6, 46, 90, 130};
    return {55 + lefts[slot - 1] + 17, BoardPanelTop(row) + 3 + 17};
}

// The colour bar's shapes left to right.
constexpr QRgb ColourBar[6] = {qRgb(0, 255, 255), qRgb(0, 255, 0),   qRgb(255, 0, 0),
                               qRgb(255, 0, 255), qRgb(0, 0, 255),   qRgb(255, 255, 0)};
constexpr QRgb Silver = qRgb(192, 192, 192);

} // namespace BoardPlaces
