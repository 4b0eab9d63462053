/*
 * Keeps a log of what an X server reports about the root's child windows: when they are created,
 * mapped, unmapped and destroyed, and which areas of the screen are drawn on. The constructor does
 * the set-up on the caller's thread and then starts Record, which reads the events, logs them
 * through Append and fetches names and classes through Watch and ReadProperties. The two threads
 * share the results under mutex_, and the readers return copies taken under it. A failed set-up
 * leaves a message in error_ and starts no thread.
 */
#include "xeventlog.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

struct TXEventLog::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8String = 0;
    xcb_atom_t wmProtocols = 0;
    xcb_atom_t wmDeleteWindow = 0;

    ~Connection()
    {
        // xcb_connect returns an object even when it fails, and that too has to be given back
        // here.
        if (x)
            xcb_disconnect(x);
    }

    xcb_atom_t Atom(const char* name) const
    {
        // The 0 asks the server to create the atom if it does not exist yet, so a result of 0
        // means that the request itself failed.
        auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    // The value of a property as bytes, or nothing if the window is gone.
    QByteArray Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        // The length counts 32-bit units, so at most 4096 bytes are read. A property of another
        // type comes back without bytes and gives an empty value.
        auto* reply = xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 1024), nullptr);
        QByteArray value;
        if (reply && reply->type != XCB_NONE)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }
};

TXEventLog::TXEventLog(const QString& display)
    : connection_(std::make_unique<Connection>())
{
    Connection& c = *connection_;
    c.x = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c.x)) {
        error_ = QStringLiteral("cannot connect to ") + display;
        return;
    }
    c.root = xcb_setup_roots_iterator(xcb_get_setup(c.x)).data->root;
    // This reply belongs to the connection and must not be freed, unlike the others here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c.x, &xcb_damage_id);
    if (!damage || !damage->present) {
        error_ = QStringLiteral("the X server has no DAMAGE extension");
        return;
    }
    // The server assigns the extension's first event number at run time, so Record compares with
    // this sum.
    c.damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE requires the client to state its version before it makes other requests of the
    // extension; the answer itself is not used.
    std::free(xcb_damage_query_version_reply(
        c.x, xcb_damage_query_version(c.x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    c.netWmName = c.Atom("_NET_WM_NAME");
    c.utf8String = c.Atom("UTF8_STRING");
    c.wmProtocols = c.Atom("WM_PROTOCOLS");
    c.wmDeleteWindow = c.Atom("WM_DELETE_WINDOW");

    // Every top-level window is a child of the root when no window manager
    // runs; drawing on the root's area covers drawing in any of them.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c.x, c.root, XCB_CW_EVENT_MASK, &mask);
    // At the raw level each drawing operation is reported by itself, so the damage need not be
    // subtracted before more is reported.
    xcb_damage_create(c.x, xcb_generate_id(c.x), c.root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip: nothing is missed from here on.
    std::free(xcb_get_input_focus_reply(c.x, xcb_get_input_focus(c.x), nullptr));
    if (xcb_connection_has_error(c.x)) {
        error_ = QStringLiteral("the X connection failed while setting up");
        return;
    }
    // Started last, because Record reads the atoms and damageEvent without a lock.
    thread_ = std::thread(&TXEventLog::Record, this);
}

TXEventLog::~TXEventLog()
{
    // Record looks at this on each turn and waits at most 20 ms between turns. The join must come
    // before the members go, since the thread uses the connection and the lists. After a failed
    // set-up there is nothing to join.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

QList<TXEventLog::Event> TXEventLog::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

QString TXEventLog::Name(quint32 window) const
{
    std::lock_guard lock(mutex_);
    return names_.value(window);
}

QString TXEventLog::ClassName(quint32 window) const
{
    std::lock_guard lock(mutex_);
    return classes_.value(window);
}

bool TXEventLog::GoneUnnamed(quint32 window) const
{
    std::lock_guard lock(mutex_);
    return goneUnnamed_.contains(window);
}

// Asks the program to close the window, as a window manager's close box would. True means that the
// server accepted the message, not that the program has acted on it; a window that no longer
// exists gives false.
bool TXEventLog::SendDeleteWindow(quint32 window)
{
    Connection& c = *connection_;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = c.wmProtocols;
    message.data.data32[0] = c.wmDeleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t cookie
        = xcb_send_event_checked(c.x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_generic_error_t* error = xcb_request_check(c.x, cookie);
    std::free(error);
    return error == nullptr;
}

void TXEventLog::Append(Event::Kind kind, quint32 window, QRect area)
{
    // The lock is taken here, so Record lets go of its own before calling.
    std::lock_guard lock(mutex_);
    events_.append(Event{kind, window, area});
}

void TXEventLog::Watch(quint32 window)
{
    // Select first, then read: a name set in between still reports itself.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_->x, window, XCB_CW_EVENT_MASK, &mask);
    ReadProperties(window);
}

void TXEventLog::ReadProperties(quint32 window)
{
    const Connection& c = *connection_;
    QString name = QString::fromUtf8(c.Property(window, c.netWmName, c.utf8String));
    if (name.isEmpty())
        name = QString::fromLatin1(c.Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    // WM_CLASS holds the instance and the class, each ended by a zero byte.
    const QList<QByteArray> wmClass = c.Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    // No name yet: the window may still be given one, or be gone already.
    bool gone = false;
    if (name.isEmpty()) {
        // No reply means that the server no longer knows the window.
        auto* attributes = xcb_get_window_attributes_reply(c.x, xcb_get_window_attributes(c.x, window), nullptr);
        gone = !attributes;
        std::free(attributes);
    }
    // Locked after the round trips, so that readers do not wait for the server. An empty name
    // leaves an earlier one in place, and a window that once had a name does not count as gone
    // unnamed.
    std::lock_guard lock(mutex_);
    if (!name.isEmpty())
        names_[window] = name;
    if (gone && !names_.contains(window))
        goneUnnamed_.insert(window);
    // "trovana\0Trovana\0" splits into "trovana", "Trovana" and an empty part, so the class is at
    // index 1. A missing property gives a single empty part and changes nothing.
    if (wmClass.size() >= 2)
        classes_[window] = QString::fromLocal8Bit(wmClass[1]);
}

void TXEventLog::Record()
{
    Connection& c = *connection_;
    pollfd descriptor{xcb_get_file_descriptor(c.x), POLLIN, 0};
    while (!stop_ && !xcb_connection_has_error(c.x)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c.x);
        if (!event) {
            // The time limit also matters for events that xcb queued while another call waited for
            // its reply: the socket then has nothing to read, yet the next turn finds them.
            poll(&descriptor, 1, 20);
            continue;
        }
        // The top bit marks events sent by a client and is masked off. Errors arrive here as type
        // 0, match no branch and are just freed.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent == c.root) {
                // The outer size, with the border on both sides: 172 by 69 with a border of 1
                // gives 174 by 71.
                const QRect place(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
                {
                    std::lock_guard lock(mutex_);
                    places_[e->window] = place;
                }
                Append(Event::Created, e->window, place);
                Watch(e->window);
            }
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            // Not logged, but a window moved before it is mapped gets its new place in the Mapped
            // event.
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            std::lock_guard lock(mutex_);
            if (places_.contains(e->window))
                places_[e->window] = QRect(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
        } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
            // The three events begin alike: the window that reports and the one concerned.
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            QRect place;
            {
                std::lock_guard lock(mutex_);
                // Windows from before the recording have no place and are skipped. The entry
                // outlives the window, so Unmapped and Destroyed both carry the last place.
                if (!places_.contains(e->window)) {
                    std::free(event);
                    continue;
                }
                place = places_.value(e->window);
            }
            const Event::Kind kind = type == XCB_MAP_NOTIFY ? Event::Mapped
                : type == XCB_UNMAP_NOTIFY                  ? Event::Unmapped
                                                            : Event::Destroyed;
            Append(kind, e->window, place);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (e->atom == c.netWmName || e->atom == XCB_ATOM_WM_NAME || e->atom == XCB_ATOM_WM_CLASS)
                ReadProperties(e->window);
        } else if (type == c.damageEvent) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // The damage is reported for the root, so the window is 0 and the area is in screen
            // coordinates.
            Append(Event::Drawn, 0, QRect(e->area.x, e->area.y, e->area.width, e->area.height));
        }
        std::free(event);
    }
}
