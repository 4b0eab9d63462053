#pragma once

#include <xcb/xcb.h>

// The atoms the program's own window hints use.
enum class TX11Atom {
    MotifWmHints,
    NetSupportingWmCheck,
    NetSupported,
    NetRequestFrameExtents,
    NetFrameExtents,
    Count
};

// An atom's number on the connection's server. The first call asks for all
// of them at once, in one round trip instead of one each; an atom keeps its
// number while the server runs, so the answers are kept for the run.
xcb_atom_t InternedAtom(xcb_connection_t* connection, TX11Atom atom);
