#include "boardview.h"

#include "boardcolours.h"

#include <algorithm>

using namespace Board;

namespace BoardView {

const TFills AllSilver = {SilverRgb, SilverRgb, SilverRgb, SilverRgb};

namespace {

bool IsPegColour(QRgb colour)
{
    return std::any_of(std::begin(CodeColours), std::end(CodeColours),
                       [colour](const TCodeColour& code) { return code.Rgb == colour; });
}

// The darkest grey inside a button's frame: the ink of its caption.
int CaptionInk(const QImage& view, const QRect& button)
{
    int darkest = 255;
    const QRect inside = button.adjusted(4, 4, -4, -4);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = qMin(darkest, qGray(ColourSeenAt(view, {x, y})));
    }
    return darkest;
}

} // namespace

QString Where(QPoint point) { return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()); }

QRgb ShapeColour(int shape) { return CodeColours[ColourBarShapes[shape].Code].Rgb; }
QString ShapeName(int shape) { return ColourName(ShapeColour(shape)); }

QList<QPoint> HiddenPegCentres()
{
    QList<QPoint> points;
    for (int slot = 1; slot <= SlotCount; ++slot)
        points << HiddenPegCentre(slot);
    return points;
}

QPoint EntrySlotRim(int row, int slot)
{
    const QRect place = EntrySlot(row, slot);
    return {Middle(place).x(), place.top()};
}

QList<QPoint> LidPictureOnly()
{
    const QPoint inPanel[] = {{6, 22}, {47, 22}, {89, 22}, {130, 22}, {171, 22}, {27, 4}, {110, 41}};
    QList<QPoint> points;
    for (const QPoint& point : inPanel)
        points << LidPanel.topLeft() + point;
    return points;
}

QStringList Mismatches(const QImage& view, const QList<TProbe>& probes)
{
    QStringList wrong;
    for (const TProbe& probe : probes) {
        const QRgb seen = ColourSeenAt(view, probe.at);
        if (probe.colours.contains(seen) == probe.unlike) {
            QStringList names;
            for (QRgb colour : probe.colours)
                names << ColourName(colour);
            wrong << QStringLiteral("%1 at %2 shows %3, expected %4%5")
                         .arg(probe.what, Where(probe.at), ColourName(seen),
                              probe.unlike ? QStringLiteral("none of ") : QString(), names.join(QLatin1Char('/')));
        }
    }
    return wrong;
}

QList<TProbe> ColourBarAbove(int row)
{
    QList<TProbe> probes;
    for (int shape = 0; shape < ColourShapeCount; ++shape)
        probes << TProbe{QStringLiteral("colour bar's %1 above row %2").arg(ShapeName(shape)).arg(row),
                         ColourShapeCentre(row, shape),
                         {ShapeColour(shape)}};
    return probes;
}

QList<TProbe> NoColourBarAbove(int row)
{
    QList<TProbe> probes = ColourBarAbove(row);
    for (TProbe& probe : probes) {
        probe.what = QStringLiteral("place of the ") + probe.what;
        probe.unlike = true;
    }
    return probes;
}

QList<TProbe> EntryRowOver(int row, const TFills& fills)
{
    QList<TProbe> probes;
    for (int slot = 1; slot <= SlotCount; ++slot)
        probes << TProbe{QStringLiteral("entry slot %1 over row %2").arg(slot).arg(row),
                         EntrySlotCentre(row, slot),
                         {fills[slot - 1]}};
    return probes;
}

QList<TProbe> BoardPegsOf(int row, const TFills& fills)
{
    QList<TProbe> probes;
    for (int slot = 1; slot <= SlotCount; ++slot)
        probes << TProbe{
            QStringLiteral("board peg %1 of row %2").arg(slot).arg(row), PegCentre(row, slot), {fills[slot - 1]}};
    return probes;
}

QList<TProbe> HolesOf(int row, const QList<QRgb>& colours)
{
    QList<TProbe> probes;
    for (int hole = 1; hole <= SlotCount; ++hole)
        probes << TProbe{QStringLiteral("result hole %1 of row %2").arg(hole).arg(row), HoleCentre(row, hole), colours};
    return probes;
}

int CountHoles(const QImage& view, int row, QRgb colour)
{
    int count = 0;
    for (int hole = 1; hole <= SlotCount; ++hole)
        count += ColourSeenAt(view, HoleCentre(row, hole)) == colour ? 1 : 0;
    return count;
}

QStringList SubmeterLooks(const QImage& view, bool enabled)
{
    const int submeter = CaptionInk(view, SubmeterButton);
    const int sair = CaptionInk(view, SairButton);
    if (enabled ? submeter <= sair + 32 : submeter >= sair + 64)
        return {};
    return {QStringLiteral("\"Submeter\" looks %1: its caption's darkest grey is %2, that of \"Sair\" %3")
                .arg(enabled ? QStringLiteral("disabled") : QStringLiteral("enabled"))
                .arg(submeter)
                .arg(sair)};
}

QStringList CodeUncovered(const QImage& view)
{
    QStringList wrong;
    QList<QRgb> seen;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const QRgb colour = ColourSeenAt(view, HiddenPegCentre(slot));
        if (!IsPegColour(colour) || seen.contains(colour))
            wrong << QStringLiteral("hidden peg %1 at %2 shows %3, expected a peg colour not shown by another")
                         .arg(slot)
                         .arg(Where(HiddenPegCentre(slot)), ColourName(colour));
        seen << colour;
    }
    return wrong;
}

QStringList SameAs(const QImage& view, const QImage& earlier, const QList<QPoint>& points, const QString& what)
{
    QStringList wrong;
    for (const QPoint& point : points) {
        if (ColourSeenAt(view, point) != ColourSeenAt(earlier, point))
            wrong << QStringLiteral("%1 at %2 shows %3, was %4")
                         .arg(what, Where(point), ColourName(ColourSeenAt(view, point)),
                              ColourName(ColourSeenAt(earlier, point)));
    }
    return wrong;
}

std::optional<int> CurrentRow(const QImage& view)
{
    // Some places of the colour bar above the top row lie on the hidden pegs
    // once they are uncovered, so single colours there prove nothing; the
    // whole bar does.
    QList<int> rows;
    for (int row = 1; row <= RowCount; ++row) {
        int shapes = 0;
        for (int shape = 0; shape < ColourShapeCount; ++shape)
            shapes += ColourSeenAt(view, ColourShapeCentre(row, shape)) == ShapeColour(shape) ? 1 : 0;
        if (shapes == ColourShapeCount)
            rows << row;
    }
    if (rows.size() > 1)
        return std::nullopt;
    if (rows.isEmpty())
        return 0;
    const int row = rows.first();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const QRgb fill = ColourSeenAt(view, EntrySlotCentre(row, slot));
        if (fill != SilverRgb && !IsPegColour(fill))
            return std::nullopt;
    }
    return row;
}

QList<QRgb> GameFace(const QImage& view, int row)
{
    QList<QRgb> face;
    for (int slot = 1; slot <= SlotCount; ++slot)
        face << ColourSeenAt(view, EntrySlotCentre(row, slot));
    for (int shape = 0; shape < ColourShapeCount; ++shape)
        face << ColourSeenAt(view, ColourShapeCentre(row, shape));
    for (int slot = 1; slot <= SlotCount; ++slot)
        face << ColourSeenAt(view, HiddenPegCentre(slot));
    return face;
}

} // namespace BoardView
