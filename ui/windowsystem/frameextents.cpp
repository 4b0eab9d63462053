#include "windowsystem/frameextents.h"

#include "windowsystem/x11display.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <cstring>

namespace {

// A manager answers a request at once; one that does not must not hold the
// window back for long.
constexpr int LongestWaitForExtentsMs = 200;
// Set once the manager has left a request unanswered.
bool managerLeavesRequestsUnanswered = false;
// The frame the manager last set on a window of ours, once it had mapped it.
QMargins lastFrameTold;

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

// The frame of another window of ours that the manager has framed already,
// as the manager tells it on that window; a manager that does not answer the
// request sets it once the window is mapped. Qt's own idea of that frame may
// date from before the manager framed the window.
std::optional<QMargins> FrameOfAMappedWindow(const TX11Display& display, const QWidget* window)
{
    const xcb_atom_t extents = display.Atom(TX11Atom::NetFrameExtents);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->testAttribute(Qt::WA_WState_Created))
            continue;
        if (auto known = ExtentsProperty(display, xcb_window_t(other->winId()), extents))
            return known;
        const QRect outer = other->frameGeometry();
        const QRect inner = other->geometry();
        if (outer != inner)
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    }
    return std::nullopt;
}

// Waits for the manager to set the frame extents on a window of ours.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameWatch(QWidget* window, const TX11Display& display, const std::function<void(QMargins)>& framed)
        : QObject(window),
          display_(display),
          window_(xcb_window_t(window->winId())),
          extents_(display.Atom(TX11Atom::NetFrameExtents)),
          framed_(framed)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TFrameWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool Done() const { return done_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (done_ || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != window_ || change->atom != extents_ || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (const std::optional<QMargins> frame = ExtentsProperty(display_, window_, extents_)) {
            done_ = true;
            lastFrameTold = *frame;
            framed_(*frame);
            deleteLater();
        }
        return false;
    }

private:
    TX11Display display_;
    xcb_window_t window_;
    xcb_atom_t extents_;
    std::function<void(QMargins)> framed_;
    bool done_ = false;
};

} // namespace

std::optional<QMargins> ExpectedFrame(QWidget* window, const std::function<void()>& hints)
{
    const std::optional<TX11Display> display = TX11Display::OfApplication();
    if (!display)
        return QMargins();
    // Only the manager's answer needs the window itself, with its hints.
    if (!managerLeavesRequestsUnanswered && display->ManagerSupports(display->Atom(TX11Atom::NetRequestFrameExtents))) {
        const auto id = xcb_window_t(window->winId());
        if (hints)
            hints();
        if (auto answer = RequestedExtents(*display, id))
            return *answer;
        managerLeavesRequestsUnanswered = true;
    }
    if (auto mapped = FrameOfAMappedWindow(*display, window))
        return mapped;
    // A manager that sets frame extents does so at the latest once it has
    // framed the window.
    if (display->ManagerSupports(display->Atom(TX11Atom::NetFrameExtents)))
        return std::nullopt;
    return QMargins();
}

void WhenFramed(QWidget* window, const std::function<void(QMargins)>& framed)
{
    if (const std::optional<TX11Display> display = TX11Display::OfApplication())
        new TFrameWatch(window, *display, framed);
}

bool AwaitingFrame(const QWidget* window)
{
    for (const QObject* child : window->children()) {
        if (const auto* watch = dynamic_cast<const TFrameWatch*>(child); watch && !watch->Done())
            return true;
    }
    return false;
}

QMargins LastFrameTold() { return lastFrameTold; }
