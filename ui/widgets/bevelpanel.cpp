#include "bevelpanel.h"

#include <QPainter>

namespace {

// One 1-pixel ring: light top and left, dark bottom and right when raised.
void DrawBevel(QPainter& painter, const QRect& rect, TBevelPanel::Bevel bevel, const QPalette& palette)
{
    if (bevel == TBevelPanel::None)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == TBevelPanel::Raised ? light : dark;
    const QColor bottomRight = bevel == TBevelPanel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

TBevelPanel::TBevelPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TBevelPanel::setOuterBevel(Bevel bevel)
{
    outer_ = bevel;
    update();
}

void TBevelPanel::setInnerBevel(Bevel bevel)
{
    inner_ = bevel;
    update();
}

void TBevelPanel::setBorderWidth(int width)
{
    border_ = qMax(0, width);
    update();
}

int TBevelPanel::frameWidth() const
{
    return (outer_ != None ? 1 : 0) + border_ + (inner_ != None ? 1 : 0);
}

void TBevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect ring = rect();
    if (outer_ != None) {
        DrawBevel(painter, ring, outer_, palette());
        ring.adjust(1, 1, -1, -1);
    }
    ring.adjust(border_, border_, -border_, -border_);
    DrawBevel(painter, ring, inner_, palette());
}
