#include "xwindows.h"

#include <cstdlib>
#include <cstring>

TXWindows::TXWindows(const QString& display)
{
    connection_ = xcb_connect(qPrintable(display), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

QStringList TXWindows::Events()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
            // The window's own changes from now on; it may be named and even
            // mapped already.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
            LearnName(window);
            xcb_get_window_attributes_reply_t* attributes
                = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                Note(QStringLiteral("shown "), window);
            free(attributes);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->atom == Atom("_NET_WM_NAME"))
                LearnName(property->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event == map->window) {
                LearnName(map->window);
                Note(QStringLiteral("shown "), map->window);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (unmap->event == unmap->window)
                Note(QStringLiteral("hidden "), unmap->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (destroy->event == destroy->window)
                Note(QStringLiteral("hidden "), destroy->window);
            break;
        }
        default: break;
        }
        free(event);
    }
    return events_;
}

std::optional<QRect> TXWindows::Shown(const QString& name)
{
    const auto window = ShownWindow(name);
    return window ? std::optional<QRect>(window->second) : std::nullopt;
}

std::optional<std::pair<QSize, QPoint>> TXWindows::Frame(const QString& name)
{
    const auto window = ShownWindow(name);
    if (!window)
        return std::nullopt;
    xcb_query_tree_reply_t* tree
        = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window->first), nullptr);
    const xcb_window_t parent = tree ? tree->parent : root_;
    free(tree);
    if (parent == root_)
        return std::nullopt;
    xcb_get_geometry_reply_t* frame
        = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, parent), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window->first, parent, 0, 0), nullptr);
    std::optional<std::pair<QSize, QPoint>> result;
    if (frame && place)
        result = {QSize(frame->width, frame->height), QPoint(place->dst_x, place->dst_y)};
    free(frame);
    free(place);
    return result;
}

bool TXWindows::Press(const QString& name, QPoint at)
{
    const auto window = ShownWindow(name);
    if (!window)
        return false;
    for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.root = root_;
        event.event = window->first;
        event.child = XCB_NONE;
        event.event_x = int16_t(at.x());
        event.event_y = int16_t(at.y());
        event.root_x = int16_t(window->second.left() + at.x());
        event.root_y = int16_t(window->second.top() + at.y());
        event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        event.same_screen = 1;
        xcb_send_event(connection_, 0, window->first, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection_);
    return true;
}

bool TXWindows::RequestClose(const QString& name)
{
    const auto window = ShownWindow(name);
    if (!window)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window->first;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window->first, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    return true;
}

std::optional<std::pair<xcb_window_t, QRect>> TXWindows::ShownWindow(const QString& name)
{
    Events();
    for (auto named = names_.cbegin(); named != names_.cend(); ++named) {
        if (named.value() != name)
            continue;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, named.key()), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        xcb_get_geometry_reply_t* geometry
            = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, named.key()), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, named.key(), root_, 0, 0), nullptr);
        std::optional<std::pair<xcb_window_t, QRect>> shown;
        if (viewable && geometry && place)
            shown = {named.key(), QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)};
        free(geometry);
        free(place);
        if (shown)
            return shown;
    }
    return std::nullopt;
}

// A window's name, when it has a new one: "made NAME".
void TXWindows::LearnName(xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
        nullptr);
    const QString name = reply ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                                   xcb_get_property_value_length(reply))
                               : QString();
    free(reply);
    if (name.isEmpty() || names_.value(window) == name)
        return;
    names_.insert(window, name);
    events_ << QStringLiteral("made ") + name;
}

// A named window shown or hidden, once for each change.
void TXWindows::Note(const QString& change, xcb_window_t window)
{
    if (!names_.contains(window))
        return;
    const bool shown = change == QLatin1String("shown ");
    if (shown_.contains(window) && shown_.value(window) == shown)
        return;
    shown_.insert(window, shown);
    events_ << change + names_.value(window);
}

xcb_atom_t TXWindows::Atom(const char* name)
{
    if (const auto known = atoms_.constFind(QByteArray(name)); known != atoms_.cend())
        return *known;
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    atoms_.insert(QByteArray(name), atom);
    return atom;
}

TXWindows::~TXWindows() { xcb_disconnect(connection_); }
