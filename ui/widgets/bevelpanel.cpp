#include "widgets/bevelpanel.h"

#include <QPainter>

namespace {

// One ring one logical pixel wide: light top and left, dark bottom and right
// when raised. Drawn as filled strips so that it stays one solid line at any
// scale of the screen.
void DrawBevel(QPainter& painter, const QRect& rect, TBevelPanel::Bevel bevel, const QPalette& palette)
{
    if (bevel == TBevelPanel::None)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == TBevelPanel::Raised ? light : dark;
    const QColor bottomRight = bevel == TBevelPanel::Raised ? dark : light;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

} // namespace

TBevelPanel::TBevelPanel(QWidget* parent)
    : QWidget(parent)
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

int TBevelPanel::frameWidth() const { return (outer_ != None ? 1 : 0) + border_ + (inner_ != None ? 1 : 0); }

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
