#pragma once

#include <QAccessibleWidget>

// A widget that screen readers may read but not act on: QAccessibleWidget
// offers an action interface (to take the focus) that the board's shapes and
// panels have no use for, since the board is played with the mouse alone.
//
// Where its children overlap (the colour bar and the entry row stand over
// the board's rows), a reader finds the child the screen shows: the hit test
// follows the stacking, and the children are listed from the top of the
// stacking down, for readers that take the first child found at a point.
// Qt would list them from the bottom up and take the first, the lowest.
class TPassiveAccessible : public QAccessibleWidget {
public:
    TPassiveAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType kind) override;
    QStringList actionNames() const override { return {}; }

    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // A widget that others cover is not shown, though its rim may peek out.
    QAccessible::State state() const override;
};
