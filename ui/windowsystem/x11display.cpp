#include "windowsystem/x11display.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

std::optional<TX11Display> TX11Display::OfApplication()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    // Qt shows its windows on the connection's first screen.
    return TX11Display(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
}

QByteArray TX11Display::Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    return PropertyAnswer(AskProperty(window, property, type));
}

xcb_get_property_cookie_t TX11Display::AskProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    return xcb_get_property(connection_, 0, window, property, type, 0, 1024);
}

QByteArray TX11Display::PropertyAnswer(xcb_get_property_cookie_t question) const
{
    auto* reply = xcb_get_property_reply(connection_, question, nullptr);
    QByteArray value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value
            = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

namespace {

// The first 32-bit item of a property value, or none.
xcb_window_t FirstWindow(const QByteArray& value)
{
    xcb_window_t window = XCB_WINDOW_NONE;
    if (value.size() >= qsizetype(sizeof window))
        std::memcpy(&window, value.constData(), sizeof window);
    return window;
}

} // namespace

bool TX11Display::ManagerSupports(xcb_atom_t hint) const
{
    // A manager that has gone leaves its root properties behind; its check
    // window, which names itself, goes with it. Both root properties are
    // asked for together.
    const xcb_atom_t check = Atom(TX11Atom::NetSupportingWmCheck);
    const xcb_get_property_cookie_t managerQuestion = AskProperty(root_, check, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t supportedQuestion = AskProperty(root_, Atom(TX11Atom::NetSupported), XCB_ATOM_ATOM);
    const xcb_window_t manager = FirstWindow(PropertyAnswer(managerQuestion));
    const QByteArray supported = PropertyAnswer(supportedQuestion);
    if (manager == XCB_WINDOW_NONE || FirstWindow(Property(manager, check, XCB_ATOM_WINDOW)) != manager)
        return false;
    for (qsizetype at = 0; at + qsizetype(sizeof hint) <= supported.size(); at += sizeof hint) {
        xcb_atom_t atom;
        std::memcpy(&atom, supported.constData() + at, sizeof atom);
        if (atom == hint)
            return true;
    }
    return false;
}
