#pragma once

#include "boardgeometry.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Reading the board from a picture of its client area, as a player sees it:
// the colours at the middles of its circles, and what they say about the
// game. Circles are antialiased at their rims, so fills are compared exactly
// at the middles, while outlines and captions are judged only by how light
// or dark they are.
namespace BoardView {

// The pixel at a place of the picture is ColourSeenAt (boardcolours.h).
// "(x, y)", for messages.
QString Where(QPoint point);

// The colour of the colour bar's shape at this place on the bar, and its name.
QRgb ShapeColour(int shape);
QString ShapeName(int shape);
constexpr int ColourShapeCount = int(std::size(Board::ColourBarShapes));

// The middle pixels of the board's circles.
inline QPoint ColourShapeCentre(int row, int shape) { return Board::Middle(Board::ColourShapeAt(row, shape)); }
inline QPoint EntrySlotCentre(int row, int slot) { return Board::Middle(Board::EntrySlot(row, slot)); }
inline QPoint PegCentre(int row, int slot) { return Board::Middle(Board::Peg(row, slot)); }
inline QPoint HoleCentre(int row, int hole) { return Board::Middle(Board::Hole(row, hole)); }
inline QPoint HiddenPegCentre(int slot) { return Board::Middle(Board::HiddenPeg(slot)); }
QList<QPoint> HiddenPegCentres();
// The top of an entry slot's outline, where the pen covers nearly the whole pixel.
QPoint EntrySlotRim(int row, int slot);
// Points of the lid picture that no hidden peg covers: beside and between
// the pegs, and above and below them.
QList<QPoint> LidPictureOnly();

// What one pixel must show: one of some colours, or (unlike) none of them.
struct TProbe {
    QString what;
    QPoint at;
    QList<QRgb> colours;
    bool unlike = false;
};
// Every probe the picture does not pass, said in words.
QStringList Mismatches(const QImage& view, const QList<TProbe>& probes);

// The fills of the four slots of a row.
using TFills = std::array<QRgb, Board::SlotCount>;
extern const TFills AllSilver;

QList<TProbe> ColourBarAbove(int row);
// Where the colour bar stood above the row, none of its colours shows.
QList<TProbe> NoColourBarAbove(int row);
QList<TProbe> EntryRowOver(int row, const TFills& fills);
QList<TProbe> BoardPegsOf(int row, const TFills& fills);
// Each of the row's result holes shows one of the colours.
QList<TProbe> HolesOf(int row, const QList<QRgb>& colours);
int CountHoles(const QImage& view, int row, QRgb colour);

// An enabled "Submeter" writes its caption in the ink of "Sair"; a disabled
// one in a clearly lighter grey. Nothing when it looks so.
QStringList SubmeterLooks(const QImage& view, bool enabled);
// The hidden code in view: four different peg colours at the hidden pegs'
// centres. Nothing when it shows.
QStringList CodeUncovered(const QImage& view);
// The points show in the view what they showed in the earlier one.
QStringList SameAs(const QImage& view, const QImage& earlier, const QList<QPoint>& points, const QString& what);

// The row the colour bar stands above, with the entry row over that row:
// 0 when neither shows (a game has ended), nothing when the view shows
// neither one clearly nor none.
std::optional<int> CurrentRow(const QImage& view);
// What a stray key or press would change at a row: the entry slots' fills,
// the colour bar's places and the lid over the hidden code.
QList<QRgb> GameFace(const QImage& view, int row);

} // namespace BoardView
