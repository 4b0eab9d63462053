#pragma once

#include <QAccessibleWidget>

class TCircleShape;

// A circle shape as screen readers see it: a picture whose name says what it
// shows, asked from the shape each time it is read. The board is played with
// the mouse alone, so the shape offers no actions.
class TCircleShapeAccessible : public QAccessibleWidget {
public:
    explicit TCircleShapeAccessible(TCircleShape* shape);

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType kind) override;
    QStringList actionNames() const override { return {}; }

private:
    const TCircleShape* shape() const;
};
