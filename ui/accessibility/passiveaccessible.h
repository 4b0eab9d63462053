#pragma once

#include <QAccessibleWidget>

// A widget that screen readers may read but not act on: QAccessibleWidget
// offers an action interface (to take the focus) that the board's shapes and
// panels have no use for, since the board is played with the mouse alone.
class TPassiveAccessible : public QAccessibleWidget {
public:
    TPassiveAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType kind) override;
    QStringList actionNames() const override { return {}; }
};
