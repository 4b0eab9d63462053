#include "accessibility/passiveaccessible.h"

TPassiveAccessible::TPassiveAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

void* TPassiveAccessible::interface_cast(QAccessible::InterfaceType kind)
{
    if (kind == QAccessible::ActionInterface)
        return nullptr;
    return QAccessibleWidget::interface_cast(kind);
}
