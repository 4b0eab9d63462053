#include "windowsystem/x11atoms.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t AtomCount = std::size_t(TX11Atom::Count);

// In the order of TX11Atom.
constexpr std::array<const char*, AtomCount> AtomNames = {
    "_MOTIF_WM_HINTS", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
};

struct TAtomTable {
    xcb_connection_t* Connection = nullptr;
    std::array<xcb_atom_t, AtomCount> Atoms{};
};

void InternAll(xcb_connection_t* connection, TAtomTable& table)
{
    // Every request first, then every answer: the server answers them all
    // in one go.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
    for (std::size_t at = 0; at < AtomCount; ++at)
        cookies[at] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(AtomNames[at])), AtomNames[at]);
    for (std::size_t at = 0; at < AtomCount; ++at) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[at], nullptr);
        table.Atoms[at] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    table.Connection = connection;
}

} // namespace

xcb_atom_t InternedAtom(xcb_connection_t* connection, TX11Atom atom)
{
    static TAtomTable table;
    if (table.Connection != connection)
        InternAll(connection, table);
    return table.Atoms[std::size_t(atom)];
}
