#include "circleshapeaccessible.h"

#include "circleshape.h"

TCircleShapeAccessible::TCircleShapeAccessible(TCircleShape* shape) : QAccessibleWidget(shape, QAccessible::Graphic) {}

const TCircleShape* TCircleShapeAccessible::shape() const
{
    return static_cast<const TCircleShape*>(widget());
}

QString TCircleShapeAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name) {
        const QString spoken = shape()->spokenName();
        if (!spoken.isEmpty())
            return spoken;
    }
    return QAccessibleWidget::text(kind);
}

// QAccessibleWidget offers the action interface (to give focus); a shape has
// nothing to offer through it.
void* TCircleShapeAccessible::interface_cast(QAccessible::InterfaceType kind)
{
    if (kind == QAccessible::ActionInterface)
        return nullptr;
    return QAccessibleWidget::interface_cast(kind);
}
