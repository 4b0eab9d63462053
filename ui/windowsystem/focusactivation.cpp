#include "windowsystem/focusactivation.h"

#include <QGuiApplication>

void StopActivationRequestsOnFocusMoves()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt's platform listens to the application's focus-object signal with a
    // function of its own, made with the application as its context; nothing
    // else of Qt's or the program's listens there with that context.
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, qApp, nullptr);
#endif
}
