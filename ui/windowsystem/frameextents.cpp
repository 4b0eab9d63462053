#include "windowsystem/frameextents.h"

#include "windowsystem/x11display.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <cstring>

namespace {

// A manager answers a request at once; one that does not must not hold the
// window back for long.
constexpr int LongestWaitForExtentsMs = 200;

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> ExtentsProperty(const TX11Display& display, xcb_window_t window, xcb_atom_t extents)
{
    const QByteArray value = display.Property(window, extents, XCB_ATOM_CARDINAL);
    uint32_t sides[4];
    if (value.size() != sizeof sides)
        return std::nullopt;
    std::memcpy(sides, value.constData(), sizeof sides);
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

// Asks the manager to set _NET_FRAME_EXTENTS on the window, not yet mapped,
// and waits for the answer.
std::optional<QMargins> RequestedExtents(const TX11Display& display, xcb_window_t window)
{
    const xcb_atom_t request = display.Atom(TX11Atom::NetRequestFrameExtents);
    const xcb_atom_t extents = display.Atom(TX11Atom::NetFrameExtents);
    if (auto known = ExtentsProperty(display, window, extents))
        return known;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(display.Connection(), 0, display.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(display.Connection());

    // Reading the property is a round trip of its own: Qt's event queue is
    // left alone.
    const QDeadlineTimer deadline(LongestWaitForExtentsMs);
    do {
        if (auto answer = ExtentsProperty(display, window, extents))
            return answer;
        QThread::usleep(500);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// The frame of another window of ours that the manager has framed already.
std::optional<QMargins> FrameOfAMappedWindow(const QWidget* window)
{
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        const QRect outer = other->frameGeometry();
        const QRect inner = other->geometry();
        if (outer != inner)
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    }
    return std::nullopt;
}

} // namespace

QMargins ExpectedFrame(QWidget* window, const std::function<void()>& hints)
{
    const std::optional<TX11Display> display = TX11Display::OfApplication();
    if (!display)
        return {};
    // Only the manager's answer needs the window itself, with its hints.
    if (display->ManagerSupports(display->Atom(TX11Atom::NetRequestFrameExtents))) {
        const auto id = xcb_window_t(window->winId());
        if (hints)
            hints();
        if (auto answer = RequestedExtents(*display, id))
            return *answer;
    }
    return FrameOfAMappedWindow(window).value_or(QMargins());
}
