/*
 * Carries out the same fill and stroke calls either on a QPainter or as SVG text. The SVG side
 * only collects: shapes go to body_ in the order of the calls, so later ones cover earlier ones,
 * while Paint puts the gradients they refer to into defs_. Document joins the two at the end, and
 * the helpers above it turn Qt's numbers, colours and paths into attribute text.
 */
#include "canvas.h"

#include <QGradient>

void PainterCanvas::Fill(const QPainterPath& path, const QBrush& brush) { painter_.fillPath(path, brush); }

void PainterCanvas::Stroke(const QPainterPath& path, const QColor& color, qreal width)
{
    // The caps and joins must match those that SvgCanvas::Stroke writes, or the two ends would
    // differ at corners and line ends.
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_.strokePath(path, pen);
}

namespace {

QString Number(qreal value)
{
    QString text = QString::number(value, 'f', 3);
    // Trims trailing zeros, then the point: "5.500" becomes "5.5" and "30.000" becomes "30". The
    // test for a point ends the loop there, which keeps "30" from shrinking to "3".
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    // A tiny negative value such as -0.0001 is rounded to "-0.000" and trimmed to "-0".
    return text == "-0" ? "0" : text;
}

QString Hex(const QColor& color)
{
    // Alpha is left out; callers add a separate opacity attribute when the colour is not opaque.
    return QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
}

QString PathData(const QPainterPath& path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new subpath first closes the one before it, and the return closes the last.
            // Strokes pass through here too, so their paths are closed as well.
            if (!data.isEmpty())
                data += "Z";
            data += "M" + Number(e.x) + " " + Number(e.y);
            break;
        case QPainterPath::LineToElement: data += "L" + Number(e.x) + " " + Number(e.y); break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic curve as three elements: the first control point here, then the
            // second and the end point. Skipping two more keeps them from being read again.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += "C" + Number(e.x) + " " + Number(e.y) + " " + Number(c2.x) + " " + Number(c2.y) + " "
                + Number(end.x) + " " + Number(end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return data + "Z";
}

QString Stops(const QGradient& gradient)
{
    QString stops;
    for (const auto& [position, color] : gradient.stops()) {
        stops += "<stop offset=\"" + Number(position) + "\" stop-color=\"" + Hex(color) + "\"";
        // Opaque stops need no attribute; an alpha of 90 gives 90 / 255, written as 0.353.
        if (color.alpha() != 255)
            stops += " stop-opacity=\"" + Number(color.alphaF()) + "\"";
        stops += "/>";
    }
    return stops;
}

} // namespace

SvgCanvas::SvgCanvas(qreal units, int pixels, const QString& title)
    : units_(units),
      pixels_(pixels),
      title_(title)
{
}

// Returns the fill attributes for `brush`, adding a gradient definition when needed.
QString SvgCanvas::Paint(const QBrush& brush)
{
    if (brush.style() == Qt::SolidPattern) {
        QString paint = "fill=\"" + Hex(brush.color()) + "\"";
        if (brush.color().alpha() != 255)
            paint += " fill-opacity=\"" + Number(brush.color().alphaF()) + "\"";
        return paint;
    }
    // The counter runs through the whole document, so ids stay unique (g1, g2 and so on). Each
    // gradient fill gets its own definition, even when two are alike.
    const QString id = QString("g%1").arg(++gradients_);
    if (brush.style() == Qt::LinearGradientPattern) {
        // The cast relies on the style tested just above. Coordinates are in user space, the same
        // design units as the path data.
        const auto* g = static_cast<const QLinearGradient*>(brush.gradient());
        defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Number(g->start().x())
            + "\" y1=\"" + Number(g->start().y()) + "\" x2=\"" + Number(g->finalStop().x()) + "\" y2=\""
            + Number(g->finalStop().y()) + "\">" + Stops(*g) + "</linearGradient>\n";
    } else if (brush.style() == Qt::RadialGradientPattern) {
        const auto* g = static_cast<const QRadialGradient*>(brush.gradient());
        defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Number(g->center().x())
            + "\" cy=\"" + Number(g->center().y()) + "\" r=\"" + Number(g->radius()) + "\" fx=\""
            + Number(g->focalPoint().x()) + "\" fy=\"" + Number(g->focalPoint().y()) + "\">" + Stops(*g)
            + "</radialGradient>\n";
    } else {
        qFatal("SvgCanvas: unsupported brush style %d", int(brush.style()));
    }
    return "fill=\"url(#" + id + ")\"";
}

void SvgCanvas::Fill(const QPainterPath& path, const QBrush& brush)
{
    // Always written out, because QPainterPath starts with the odd-even rule while SVG assumes
    // nonzero.
    const QString rule = path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
    body_ += "<path " + Paint(brush) + " fill-rule=\"" + rule + "\" d=\"" + PathData(path) + "\"/>\n";
}

void SvgCanvas::Stroke(const QPainterPath& path, const QColor& color, qreal width)
{
    QString attributes = "fill=\"none\" stroke=\"" + Hex(color) + "\" stroke-width=\"" + Number(width)
        + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    if (color.alpha() != 255)
        attributes += " stroke-opacity=\"" + Number(color.alphaF()) + "\"";
    body_ += "<path " + attributes + " d=\"" + PathData(path) + "\"/>\n";
}

QString SvgCanvas::Document() const
{
    // The view box maps design units to the nominal size: 32 units at 256 pixels make 8 pixels a
    // unit. The title is inserted as it is, so it must be valid XML text.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + QString::number(pixels_) + "\" height=\"" + QString::number(pixels_) + "\" viewBox=\"0 0 " + Number(units_)
        + " " + Number(units_) + "\">\n<title>" + title_ + "</title>\n<defs>\n" + defs_ + "</defs>\n" + body_
        + "</svg>\n";
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath Circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}
