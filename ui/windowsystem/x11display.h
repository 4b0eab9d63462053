#pragma once

#include "windowsystem/x11atoms.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <optional>

// The X server the program's windows are on, reached through Qt's own
// connection. Only the window-system hints that Qt has no call for use it.
class TX11Display {
public:
    // The display, or nothing when the program does not run on X11
    // (offscreen, Wayland).
    static std::optional<TX11Display> OfApplication();

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    xcb_atom_t Atom(TX11Atom atom) const { return InternedAtom(connection_, atom); }

    // A property's value as bytes; empty when the window has none.
    QByteArray Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    // The same in two steps, so that several questions share one round trip:
    // every question first, then the answers.
    xcb_get_property_cookie_t AskProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    QByteArray PropertyAnswer(xcb_get_property_cookie_t question) const;
    // Whether a window manager runs that follows the desktop hints (EWMH)
    // and lists this atom among those it supports.
    bool ManagerSupports(xcb_atom_t hint) const;

private:
    TX11Display(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection),
          root_(root)
    {
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
};
