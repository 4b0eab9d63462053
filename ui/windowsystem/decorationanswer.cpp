#include "windowsystem/decorationanswer.h"

#include "windowsystem/waylandhandles.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"

#include <QWindow>
#include <wayland-client.h>

#include <cstring>

// Qt's Wayland client makes a decoration object of its own for each framed
// window as it makes the window's surface, and reads the answer only to
// draw Qt's own title bar (which stays off: waylanddecorations.cpp). It
// makes none for a window that is frameless at that moment, and the protocol
// allows one object per window. So PrepareToAsk marks the window frameless
// for Qt alone (the widget keeps its own flags), and Ask, run before the
// window's first buffer as the protocol wants (decorationfollower.cpp says
// when), asks itself, on Qt's connection and the window's xdg_toplevel
// (waylandhandles.h).
//
// The mark stays on Qt's window while the window is shown. Qt 6.4 and 6.8
// make the object only with the surface; Qt 6.11 makes one as well whenever
// a shown window's flags lose the mark, where the compositor offers the
// protocol's second version, and asks the compositor for its own title bar
// with it. The widget's flags never change while it is shown: Qt hides a
// widget to change them, which withdraws the question first.
namespace {

struct TConnection {
    wl_display* display = nullptr;
    zxdg_decoration_manager_v1* manager = nullptr;
};

struct TFound {
    uint32_t name = 0;
};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
        static_cast<TFound*>(data)->name = name;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// The decoration manager on Qt's connection, bound once. Its list of
// globals is read on a queue of its own, so that Qt's events wait; the
// manager then moves to Qt's queue, and every answer comes with the
// configure events that Qt reads on the main thread.
TConnection BindManager()
{
    TConnection connection;
    connection.display = WaylandHandles::Display();
    if (!connection.display)
        return connection;
    wl_event_queue* queue = wl_display_create_queue(connection.display);
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(connection.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    TFound found;
    wl_registry_add_listener(registry, &RegistryListener, &found);
    if (wl_display_roundtrip_queue(connection.display, queue) >= 0 && found.name != 0) {
        connection.manager = static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, found.name, &zxdg_decoration_manager_v1_interface, 1));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(connection.manager), nullptr);
    }
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return connection;
}

const TConnection& Connection()
{
    static const TConnection connection = BindManager();
    return connection;
}

} // namespace

bool TDecorationAnswer::Offered() { return Connection().manager != nullptr; }

void TDecorationAnswer::PrepareToAsk(QWindow* window)
{
    if (Offered())
        window->setFlags(window->flags() | Qt::FramelessWindowHint);
}

std::unique_ptr<TDecorationAnswer> TDecorationAnswer::Ask(QWindow* window, TListener listener)
{
    const TConnection& connection = Connection();
    if (!connection.manager)
        return nullptr;
    xdg_toplevel* toplevel = WaylandHandles::Toplevel(window);
    if (!toplevel)
        return nullptr;
    static const zxdg_toplevel_decoration_v1_listener decorationListener = {&TDecorationAnswer::OnConfigure};
    std::unique_ptr<TDecorationAnswer> answer(new TDecorationAnswer(std::move(listener)));
    answer->decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(connection.manager, toplevel);
    zxdg_toplevel_decoration_v1_add_listener(answer->decoration_, &decorationListener, answer.get());
    return answer;
}

TDecorationAnswer::TDecorationAnswer(TListener listener)
    : listener_(std::move(listener))
{
}

// Destroyed before Qt's surface is: the protocol wants the decoration
// object gone before its window.
TDecorationAnswer::~TDecorationAnswer()
{
    if (decoration_)
        zxdg_toplevel_decoration_v1_destroy(decoration_);
}

void TDecorationAnswer::TakeInAnswersToFramesSent()
{
    // The rounds go on a queue of their own, which Qt's thread leaves alone;
    // Qt's own events, the answers among them, wait and are dispatched here.
    wl_display* display = Connection().display;
    wl_event_queue* queue = wl_display_create_queue(display);
    for (int round = 0; round < 2; ++round)
        wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
    wl_display_dispatch_pending(display);
}

void TDecorationAnswer::OnConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode)
{
    auto* answer = static_cast<TDecorationAnswer*>(data);
    answer->listener_(mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}
