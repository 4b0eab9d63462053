#include "windowsystem/waylandhandles.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

// The platform interface is called through its virtual functions alone, so
// the program links no symbol of Qt's private interfaces.
namespace {

bool OnWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

} // namespace

wl_display* WaylandHandles::Display()
{
    if (!OnWayland())
        return nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && QT_CONFIG(wayland)
    const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland ? wayland->display() : nullptr;
#else
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
#endif
}

xdg_toplevel* WaylandHandles::Toplevel(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!OnWayland() || !native || !window)
        return nullptr;
    return static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", window));
}
