#include "accessibility/stacking.h"

#include <QWidget>

QWidget* ChildShownAt(const QWidget& container, QPoint screenPoint)
{
    // QWidget::childAt looks from the top of the stacking down, as a mouse
    // press finds its widget.
    QWidget* shown = container.childAt(container.mapFromGlobal(screenPoint));
    while (shown && shown->parentWidget() != &container)
        shown = shown->parentWidget();
    return shown;
}

bool IsCovered(const QWidget& widget)
{
    if (widget.isWindow() || !widget.isVisible())
        return false;
    const QWidget* window = widget.window();
    const QWidget* shown = window->childAt(widget.mapTo(window, widget.rect().center()));
    return shown != &widget && !widget.isAncestorOf(shown);
}
