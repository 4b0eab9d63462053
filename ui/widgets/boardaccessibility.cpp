#include "boardaccessibility.h"

#include "bevelpanel.h"
#include "circleshape.h"
#include "circleshapeaccessible.h"
#include "passiveaccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface* BoardInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TCircleShape"))
        return new TCircleShapeAccessible(static_cast<TCircleShape*>(object));
    // A panel groups what it holds (a board row, the colour bar); Qt would
    // call it a mere filler.
    if (className == QLatin1String("TBevelPanel"))
        return new TPassiveAccessible(static_cast<TBevelPanel*>(object), QAccessible::Grouping);
    return nullptr;
}

} // namespace

void InstallBoardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&BoardInterface);
        return true;
    }();
    (void)installed;
}
