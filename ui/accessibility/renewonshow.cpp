#include "accessibility/renewonshow.h"

#include <QAccessible>
#include <QEvent>
#include <QWidget>

void TRenewOnShow::Watch(QWidget& widget)
{
    static TRenewOnShow* const renewer = new TRenewOnShow(qApp);
    // Installed again, the filter still runs once.
    widget.installEventFilter(renewer);
}

bool TRenewOnShow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the widget tells readers it has shown, so they
    // hear of it through the new object.
    if (event->type() == QEvent::Show && QAccessible::isActive()) {
        if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(watched))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(shown));
    }
    return QObject::eventFilter(watched, event);
}
