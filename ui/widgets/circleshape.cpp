#include "widgets/circleshape.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

// The shape paints the circle alone; its corners show the parent beneath.
TCircleShape::TCircleShape(QWidget* parent)
    : QWidget(parent)
{
}

void TCircleShape::setBrushColor(const QColor& color)
{
    if (brush_ == color)
        return;
    brush_ = color;
    update();
    announceName();
}

void TCircleShape::setPenColor(const QColor& color)
{
    if (pen_ == color)
        return;
    pen_ = color;
    update();
    announceName();
}

void TCircleShape::setNamer(TNamer namer)
{
    namer_ = std::move(namer);
    announceName();
}

void TCircleShape::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    announceName();
}

void TCircleShape::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    announceName();
}

// Only a real change is told: hiding the colour bar hides its shapes, whose
// names stay the same. The name is followed also while no screen reader
// listens, so that one that comes later hears no stale change.
void TCircleShape::announceName()
{
    const QString name = spokenName();
    if (name == announced_)
        return;
    announced_ = name;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TCircleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(brush_);
    painter.setPen(QPen(pen_, 1.0));
    // The square's side in whole pixels; the pen's centre line runs half a
    // pixel inside the bounds so the outline stays within them.
    const qreal side = qMin(width(), height());
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
}

void TCircleShape::mousePressEvent(QMouseEvent* event) { report(event, false); }

void TCircleShape::mouseDoubleClickEvent(QMouseEvent* event) { report(event, true); }

void TCircleShape::report(const QMouseEvent* event, bool doubleClick)
{
    TMousePress press;
    press.Button = event->button();
    press.Held = event->buttons();
    press.Modifiers = event->modifiers();
    press.DoubleClick = doubleClick;
    emit mousePressed(press);
}
