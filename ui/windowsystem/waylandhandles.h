#pragma once

class QWindow;
struct wl_display;
struct xdg_toplevel;

// What the program takes from Qt's own Wayland connection: the connection
// itself, and a shown window's xdg_toplevel. Null outside Wayland, or for a
// window without a surface.
//
// The connection is public from Qt 6.5 on (QNativeInterface's
// QWaylandApplication); before, and for the toplevel on every release so
// far, only Qt's platform interface among Gui's private headers hands them
// out. That choice is made here and nowhere else.
namespace WaylandHandles {
wl_display* Display();
xdg_toplevel* Toplevel(QWindow* window);
} // namespace WaylandHandles
