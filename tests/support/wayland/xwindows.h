#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The X server's top-level windows as they come and go, with their names;
// presses and close requests sent to them.
class TXWindows {
public:
    explicit TXWindows(const QString& display);
    ~TXWindows();
    TXWindows(const TXWindows&) = delete;
    TXWindows& operator=(const TXWindows&) = delete;

    bool IsConnected() const { return root_ != 0; }

    // "made NAME" (the window has its name), "shown NAME" and "hidden NAME",
    // in order, since the log began. A window that comes and goes between
    // two looks may be seen made and hidden only.
    QStringList Events();
    // A shown window by its name, and its client area on the screen.
    std::optional<QRect> Shown(const QString& name);
    // The frame a window manager put a shown window in: the frame's size and
    // the window's place in it, or nothing if the window stands on its own.
    std::optional<std::pair<QSize, QPoint>> Frame(const QString& name);
    // Presses and releases the left button at a place of a shown window's
    // client area: the client that made the window gets the events.
    bool Press(const QString& name, QPoint at);
    // Asks a shown window to close, as a window manager does when its close
    // box is pressed (WM_DELETE_WINDOW).
    bool RequestClose(const QString& name);

private:
    std::optional<std::pair<xcb_window_t, QRect>> ShownWindow(const QString& name);
    void LearnName(xcb_window_t window);
    void Note(const QString& change, xcb_window_t window);
    xcb_atom_t Atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    QHash<QByteArray, xcb_atom_t> atoms_;
    QHash<xcb_window_t, QString> names_;
    QHash<xcb_window_t, bool> shown_; // shown or hidden, once seen either way
    QStringList events_;
};
