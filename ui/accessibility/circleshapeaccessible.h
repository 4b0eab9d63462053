#pragma once

#include "accessibility/passiveaccessible.h"

class TCircleShape;

// A circle shape as screen readers see it: a picture whose name says what it
// shows, asked from the shape each time it is read.
class TCircleShapeAccessible : public TPassiveAccessible {
public:
    explicit TCircleShapeAccessible(TCircleShape* shape);

    QString text(QAccessible::Text kind) const override;

private:
    const TCircleShape* shape() const;
};
