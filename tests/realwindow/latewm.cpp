// A window manager that tells a window's frame only once it has mapped the
// window, as fluxbox does: it lists the request for frame extents among the
// hints it supports but never answers it, and sets _NET_FRAME_EXTENTS
// (1, 1, 20, 1) on every window it maps. It draws no frame and moves no
// window: a window stays where it asks to be.
//
// Runs on $DISPLAY; writes "ready" on standard output once it manages the
// screen, and runs until it is killed.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* taken = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events))) {
        std::free(taken);
        std::fputs("another window manager runs\n", stderr);
        return 1;
    }

    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported[] = {Atom(connection, "_NET_REQUEST_FRAME_EXTENTS"), extents};
    const xcb_window_t checkWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, checkWindow, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    for (xcb_window_t window : {root, checkWindow})
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &checkWindow);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        2, supported);
    xcb_flush(connection);
    std::puts("ready");
    std::fflush(stdout);

    const uint32_t frame[] = {1, 1, 20, 1}; // left, right, top, bottom
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
            xcb_map_window(connection, window);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, extents, XCB_ATOM_CARDINAL, 32, 4, frame);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
            // The values asked for, in the order of their bits.
            uint32_t values[7];
            int count = 0;
            const int32_t asked[] = {request->x,
                                     request->y,
                                     request->width,
                                     request->height,
                                     request->border_width,
                                     int32_t(request->sibling),
                                     request->stack_mode};
            const uint16_t mask = request->value_mask & 0x7f;
            for (int bit = 0; bit < 7; ++bit)
                if (mask & (1 << bit))
                    values[count++] = uint32_t(asked[bit]);
            xcb_configure_window(connection, request->window, mask, values);
            break;
        }
        default: break; // a request for frame extents goes unanswered
        }
        std::free(event);
        xcb_flush(connection);
    }
    return 0;
}
