/*
 * Mirrors Qt's bottom-up child order: child and indexOfChild flip the index by the same formula
 * and must change together, while childAt and state ask the stacking helpers what shows.
 */
#include "accessibility/passiveaccessible.h"

#include "accessibility/stacking.h"

#include <QWidget>

TPassiveAccessible::TPassiveAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void* TPassiveAccessible::interface_cast(QAccessible::InterfaceType kind)
{
    if (kind == QAccessible::ActionInterface)
        return nullptr;
    return QAccessibleWidget::interface_cast(kind);
}

QAccessibleInterface* TPassiveAccessible::childAt(int x, int y) const
{
    QWidget* shown = ChildShownAt(*widget(), QPoint(x, y));
    return shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
}

// Qt lists the children in the order of the widget's children, which is the
// stacking from the bottom up.
QAccessibleInterface* TPassiveAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // With 4 children, index 0 gives Qt's child 3, the topmost.
    return QAccessibleWidget::child(childCount() - 1 - index);
}

int TPassiveAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const int fromBottom = QAccessibleWidget::indexOfChild(child);
    // The -1 for a stranger is kept; mirrored, it would become childCount(), one past the end.
    return fromBottom < 0 ? -1 : childCount() - 1 - fromBottom;
}

QAccessible::State TPassiveAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Only adds a flag; the states Qt has set stay.
    if (IsCovered(*widget()))
        state.offscreen = true;
    return state;
}
