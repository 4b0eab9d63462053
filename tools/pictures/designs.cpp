#include "designs.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <array>

namespace {

// The six peg colours of the game.
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Fuchsia(255, 0, 255);
const QColor Aqua(0, 255, 255);

QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The outline of `text` set in `font`, scaled to fit `box` and centred in it.
QPainterPath TextPath(const QRawFont& font, const QString& text, const QRectF& box)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath raw;
    raw.setFillRule(Qt::WindingFill);
    QPointF pen(0, 0);
    for (int i = 0; i < glyphs.size(); ++i) {
        raw.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    const QRectF bounds = raw.boundingRect();
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(raw);
}

QPainterPath Line(QPointF from, QPointF to)
{
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

QLinearGradient Vertical(qreal top, qreal bottom, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient g(0, top, 0, bottom);
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

// A glossy peg: lit from the upper left, darker towards its lower right rim.
void DrawPeg(Canvas& canvas, QPointF centre, qreal radius, const QColor& colour, Detail detail)
{
    QRadialGradient body(centre + QPointF(-0.35 * radius, -0.4 * radius), 1.45 * radius);
    body.setColorAt(0, Mix(colour, Qt::white, 0.55));
    body.setColorAt(0.45, colour);
    body.setColorAt(1, Mix(colour, Qt::black, 0.5));
    canvas.Fill(Circle(centre, radius), body);
    if (detail != Detail::Small) {
        QPainterPath shine;
        shine.addEllipse(centre + QPointF(-0.3 * radius, -0.45 * radius), 0.42 * radius, 0.26 * radius);
        canvas.Fill(shine, QColor(255, 255, 255, 190));
    }
}

// The gold used for the game's name and the lid plate of the icon.
QLinearGradient Gold(qreal top, qreal bottom)
{
    return Vertical(top, bottom, {{0, QColor(255, 246, 196)}, {0.45, QColor(250, 208, 72)}, {1, QColor(196, 122, 12)}});
}

// A small drawing given pixel by pixel ('#' set, anything else clear), with
// its top-left corner at `origin` and each pixel `unit` design units wide.
QPainterPath PixelArt(QPointF origin, qreal unit, std::initializer_list<const char*> rows)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    qreal y = origin.y();
    for (const char* row : rows) {
        for (int x = 0; row[x] != '\0'; ++x)
            if (row[x] == '#')
                path.addRect(QRectF(origin.x() + x * unit, y, unit, unit));
        y += unit;
    }
    return path.simplified();
}

// The question mark for discs 14 to 16 pixels wide, pixel by pixel: 6 by 9
// pixels with its top-left corner at `origin`.
QPainterPath SmallQuestionMark(QPointF origin)
{
    return PixelArt(origin, 1,
                    {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."});
}

// The help mark: a yellow disc with a red question mark, or its grey
// disabled look. The disc's edge is its darkest ring, so that the shape stays
// whole when its soft edge is cut off for a bitmap with a transparent colour.
void DrawHelpDisc(Canvas& canvas, const Faces& faces, QPointF centre, qreal radius, bool enabled, bool pixelMark)
{
    QRadialGradient disc(centre + QPointF(-0.3 * radius, -0.42 * radius), 1.3 * radius);
    if (enabled) {
        disc.setColorAt(0, QColor(255, 255, 214));
        disc.setColorAt(0.35, QColor(255, 236, 60));
        disc.setColorAt(1, QColor(230, 156, 0));
    } else {
        disc.setColorAt(0, QColor(248, 248, 248));
        disc.setColorAt(0.35, QColor(226, 226, 226));
        disc.setColorAt(1, QColor(176, 176, 176));
    }
    canvas.Fill(Circle(centre, radius), enabled ? QColor(150, 82, 0) : QColor(136, 136, 136));
    canvas.Fill(Circle(centre, radius - 1), disc);
    const QColor ink = enabled ? QColor(204, 0, 0) : QColor(118, 118, 118);
    if (pixelMark)
        canvas.Fill(SmallQuestionMark(centre + QPointF(-3, -5)), ink);
    else
        canvas.Fill(
            TextPath(faces.question, QStringLiteral("?"),
                     QRectF(centre.x() - 0.42 * radius, centre.y() - 0.66 * radius, 0.84 * radius, 1.3 * radius)),
            ink);
}

} // namespace

void Lid::Draw(Canvas& canvas, const Faces& faces)
{
    const QRectF all(0, 0, Width, Height);
    QPainterPath whole;
    whole.addRect(all);
    canvas.Fill(whole,
                Vertical(0, Height, {{0, QColor(64, 54, 150)}, {0.55, QColor(34, 26, 96)}, {1, QColor(16, 11, 52)}}));

    QRadialGradient glow(QPointF(Width / 2, Height * 0.45), Width * 0.42);
    glow.setColorAt(0, QColor(150, 120, 255, 110));
    glow.setColorAt(1, QColor(150, 120, 255, 0));
    canvas.Fill(whole, glow);

    canvas.Stroke(RoundedRect(all.adjusted(2.5, 2.5, -2.5, -2.5), 2), QColor(232, 190, 90, 210), 1);
    QPainterPath edge;
    edge.addRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    canvas.Stroke(edge, QColor(8, 6, 28), 1);

    // The six colours, three on either side of the name, in the colour bar's order.
    const std::array<QColor, 6> colours{Aqua, Lime, Red, Fuchsia, Blue, Yellow};
    for (int i = 0; i < 3; ++i) {
        DrawPeg(canvas, QPointF(11.5, 10.5 + 10.5 * i), 4.25, colours[i], Detail::Normal);
        DrawPeg(canvas, QPointF(Width - 11.5, 10.5 + 10.5 * i), 4.25, colours[3 + i], Detail::Normal);
    }

    const QPainterPath name = TextPath(faces.title, QStringLiteral("Trovana"), QRectF(21, 5.5, Width - 42, 30));
    canvas.Fill(name.translated(1.2, 1.6), QColor(0, 0, 0, 150));
    canvas.Stroke(name, QColor(48, 24, 0), 2);
    const QRectF b = name.boundingRect();
    canvas.Fill(name, Gold(b.top(), b.bottom()));
}

void HelpGlyph::Draw(Canvas& canvas, const Faces& faces, bool enabled, Detail detail)
{
    DrawHelpDisc(canvas, faces, QPointF(8, 8), 7.5, enabled, detail == Detail::Small);
}

namespace {

// The program icon at 16 and 32 pixels: flat areas on the pixel grid, few
// colours, so that it also reads well in a 16-colour bitmap.
void DrawFlatMainIcon(Canvas& canvas, Detail detail)
{
    const bool small = detail == Detail::Small;
    const qreal px = small ? 2 : 1; // one pixel in design units
    const QRectF tile = small ? QRectF(0, 0, 32, 32) : QRectF(1, 1, 30, 30);
    const QColor outline(12, 8, 40);
    canvas.Fill(RoundedRect(tile, 5.5), QColor(46, 38, 122));
    canvas.Stroke(
        Line(QPointF(tile.left() + 5, tile.top() + 1.5 * px), QPointF(tile.right() - 5, tile.top() + 1.5 * px)),
        QColor(92, 80, 188), px);
    canvas.Stroke(RoundedRect(tile.adjusted(px / 2, px / 2, -px / 2, -px / 2), 5), outline, px);

    const std::array<QColor, 4> colours{Red, Yellow, Lime, Aqua};
    const QColor brown(110, 58, 0);
    if (small) {
        // The lid and one try of four touching pegs.
        canvas.Fill(RoundedRect(QRectF(4, 6, 24, 8), 2), QColor(250, 208, 72));
        canvas.Stroke(RoundedRect(QRectF(5, 7, 22, 6), 1), brown, 2);
        for (int i = 0; i < 4; ++i)
            canvas.Fill(PixelArt(QPointF(4 + 6 * i, 20), 2, {".#.", "###", ".#."}), colours[i]);
        for (int i = 0; i < 4; ++i)
            canvas.Fill(PixelArt(QPointF(4 + 6 * i, 20), 2, {"#.#", "...", "#.#"}), QColor(colours[i]).darker(200));
        return;
    }

    // The lid over the hidden code.
    canvas.Fill(RoundedRect(QRectF(4, 4, 24, 8), 2), QColor(250, 208, 72));
    canvas.Stroke(Line(QPointF(6, 5.5), QPointF(26, 5.5)), QColor(255, 246, 196), 1);
    canvas.Stroke(RoundedRect(QRectF(4.5, 4.5, 23, 7), 1.5), brown, 1);
    canvas.Fill(PixelArt(QPointF(14, 6), 1, {".##.", "#..#", "..#.", "....", "..#."}), brown);

    // A try: four pegs, each with a glint.
    for (int i = 0; i < 4; ++i) {
        const QPointF at(3 + 7 * i, 14);
        canvas.Fill(PixelArt(at, 1, {".###.", "#####", "#####", "#####", ".###."}), colours[i]);
        canvas.Fill(PixelArt(at, 1, {".....", ".#...", "....."}), Qt::white);
    }

    // Its marks, two black and two white, in a silver strip.
    const QRectF strip(3, 21, 26, 8);
    canvas.Fill(RoundedRect(strip, 4), QColor(200, 200, 208));
    canvas.Stroke(Line(QPointF(6, 27.5), QPointF(26, 27.5)), QColor(150, 150, 162), 1);
    canvas.Stroke(RoundedRect(strip.adjusted(0.5, 0.5, -0.5, -0.5), 3.5), outline, 1);
    for (int i = 0; i < 4; ++i)
        canvas.Fill(PixelArt(QPointF(5 + 6 * i, 23), 1, {".##.", "####", "####", ".##."}),
                    i < 2 ? Qt::black : Qt::white);
}

} // namespace

void MainIcon::Draw(Canvas& canvas, const Faces& faces, Detail detail)
{
    if (detail != Detail::Large) {
        DrawFlatMainIcon(canvas, detail);
        return;
    }

    // The board: a dark tile.
    const QRectF tile(1, 1, 30, 30);
    canvas.Fill(RoundedRect(tile, 5.5),
                Vertical(1, 31, {{0, QColor(72, 62, 164)}, {0.6, QColor(38, 30, 104)}, {1, QColor(22, 16, 62)}}));
    canvas.Stroke(RoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 5), QColor(12, 8, 40), 1);
    canvas.Stroke(RoundedRect(tile.adjusted(1.25, 1.25, -1.25, -1.25), 4.25), QColor(255, 255, 255, 48), 0.5);

    // The lid over the hidden code.
    canvas.Fill(RoundedRect(QRectF(4, 4, 24, 8), 2), Gold(4, 12));
    canvas.Fill(RoundedRect(QRectF(5, 4.75, 22, 3), 1.5), QColor(255, 255, 255, 90));
    canvas.Stroke(RoundedRect(QRectF(4.5, 4.5, 23, 7), 1.5), QColor(110, 58, 0), 0.75);
    canvas.Fill(TextPath(faces.question, QStringLiteral("?"), QRectF(13.5, 5.25, 5, 5.5)), QColor(96, 34, 0));

    // A try: four pegs.
    const std::array<QColor, 4> colours{Red, Yellow, Lime, Aqua};
    for (int i = 0; i < 4; ++i)
        DrawPeg(canvas, QPointF(5.5 + 7 * i, 16.5), 2.9, colours[i], detail);

    // Its marks: two black, two white, in a silver strip like the board's result holes.
    const QRectF strip(5, 21, 22, 7);
    canvas.Fill(RoundedRect(strip, 3.5), Vertical(21, 28, {{0, QColor(224, 224, 232)}, {1, QColor(146, 146, 160)}}));
    canvas.Stroke(RoundedRect(strip.adjusted(0.25, 0.25, -0.25, -0.25), 3.25), QColor(12, 8, 40), 0.5);
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(8.5 + 5 * i, 24.5);
        canvas.Fill(Circle(centre, 1.5), i < 2 ? QColor(0, 0, 0) : QColor(255, 255, 255));
        if (i >= 2)
            canvas.Stroke(Circle(centre, 1.5), QColor(70, 70, 84), 0.3);
    }
}

void HelpIcon::Draw(Canvas& canvas, const Faces& faces, Detail detail)
{
    // Back cover and the edge of the pages, showing below and right of the front cover.
    canvas.Fill(RoundedRect(QRectF(6, 4, 22, 27), 1.5), QColor(14, 36, 92));
    QPainterPath pages;
    pages.addRect(QRectF(7, 5, 19.5, 24.5));
    canvas.Fill(pages, Vertical(5, 29.5, {{0, QColor(255, 252, 236)}, {1, QColor(214, 206, 184)}}));
    if (detail == Detail::Large)
        for (int i = 1; i <= 3; ++i)
            canvas.Stroke(Line(QPointF(8, 27 + 0.6 * i), QPointF(26, 27 + 0.6 * i)), QColor(170, 160, 136), 0.2);

    // Front cover with its spine.
    const QRectF cover(3, 2, 22, 25);
    canvas.Fill(RoundedRect(cover, 1.5), Vertical(2, 27, {{0, QColor(64, 132, 224)}, {1, QColor(24, 66, 156)}}));
    QPainterPath spine;
    spine.addRect(QRectF(3.5, 2.5, 3, 24));
    canvas.Fill(spine, QColor(18, 50, 124));
    canvas.Stroke(RoundedRect(cover.adjusted(0.5, 0.5, -0.5, -0.5), 1), QColor(10, 28, 78), 1);

    // The help mark on the cover.
    if (detail == Detail::Small) {
        canvas.Fill(PixelArt(QPointF(12, 8), 2, {".##.", "#..#", "..#.", ".#..", "....", ".#.."}),
                    QColor(255, 230, 40));
        return;
    }
    DrawHelpDisc(canvas, faces, QPointF(16, 15), 7, true, detail == Detail::Normal);
}
