#include "accessibility/accessiblefactory.h"

#include "accessibility/circleshapeaccessible.h"
#include "accessibility/passiveaccessible.h"
#include "accessibility/shownwatch.h"
#include "widgets/bevelpanel.h"
#include "widgets/circleshape.h"

#include <QAccessible>

namespace {

QAccessibleInterface* WidgetInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TCircleShape")) {
        auto* shape = static_cast<TCircleShape*>(object);
        TShownWatch::Watch(*shape);
        return new TCircleShapeAccessible(shape);
    }
    // A panel groups what it holds (a board row, the colour bar); Qt would
    // call it a mere filler.
    if (className == QLatin1String("TBevelPanel")) {
        auto* panel = static_cast<TBevelPanel*>(object);
        TShownWatch::Watch(*panel);
        return new TPassiveAccessible(panel, QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

void InstallWidgetAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&WidgetInterface);
        return true;
    }();
    (void)installed;
}
