#include "accessibility/renewal.h"

#include <QAccessible>
#include <QWidget>
#include <QtGui/private/qaccessiblecache_p.h>

void RenewAccessibleObject(QWidget& widget)
{
    QAccessibleCache* cache = QAccessibleCache::instance();
    const QAccessible::Id id = cache->idForObject(&widget);
    if (id == 0)
        return;
    QAccessible::deleteAccessibleInterface(id);
    // The cache's only connection to the widget: it has no other object for it.
    QObject::disconnect(&widget, &QObject::destroyed, cache, nullptr);
}
