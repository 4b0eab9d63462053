/*
 * Lets a circle's spoken name take the place of the name Qt would give, leaving other texts alone.
 */
#include "accessibility/circleshapeaccessible.h"

#include "widgets/circleshape.h"

TCircleShapeAccessible::TCircleShapeAccessible(TCircleShape* shape)
    : TPassiveAccessible(shape, QAccessible::Graphic)
{
}

// The cast holds because the constructor accepts only a TCircleShape.
const TCircleShape* TCircleShapeAccessible::shape() const { return static_cast<const TCircleShape*>(widget()); }

QString TCircleShapeAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name) {
        const QString spoken = shape()->spokenName();
        if (!spoken.isEmpty())
            return spoken;
    }
    return TPassiveAccessible::text(kind);
}
