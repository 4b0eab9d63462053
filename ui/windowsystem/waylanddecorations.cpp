#include "windowsystem/waylanddecorations.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// On a Wayland desktop the program runs natively, and every framed window
// has exactly one title bar: the compositor's, or else one the program
// draws itself in the window (drawntitlebar.h), with the caption and one
// close box. Who draws it is the compositor's answer, per window:
//
// - A compositor that offers the zxdg_decoration_manager_v1 global is asked
//   for each window, without a preference, and its answer may differ from
//   window to window and change while the window is shown: a user's rule
//   (sway's `border csd`), a setting (Wayfire's preferred_decoration_mode
//   defaults to the program's bars, niri's unless prefer-no-csd is set).
//   Each window follows every answer (decorationfollower.h): the drawn bar
//   comes while the answer is "client side" and goes while it is "server
//   side". The global alone says nothing: a compositor may offer it and
//   answer "client side" for every window.
// - A compositor without the global (GNOME's mutter, weston) leaves every
//   title bar to the program: every framed window has the drawn bar.
//
// Qt's Wayland client reads the same answer for itself, but in Qt 6.4 keeps
// it where a program cannot read it (Debian 12 packages no private headers
// of QtWaylandClient): so the program asks on Qt's connection itself
// (decorationanswer.h), with an object of its own per window.
//
// Qt's own title bars stay off everywhere, on every Qt. They show a
// minimise and a maximise box on a window of fixed size, look like no
// desktop's, and on the Qt releases named below they cost a graphics
// stack. The drawn title bar replaces them.
//
// QtWaylandClient asks in QWaylandDisplay::supportsWindowDecoration whether
// a window may have Qt's title bar, and up to Qt 6.4 at least (Debian 12,
// Ubuntu 24.04) it asks the client-buffer integration, loading it to answer:
// libEGL's Mesa driver and LLVM, about 50 MiB and 100 ms, though every
// window of ours is raster and reaches the compositor as shared memory.
// qtwayland's change "Don't initialize client buffer integration just to
// check whether it can have a decoration" (supportsWindowDecoration answers
// yes while QWaylandIntegration::mClientBufferIntegrationInitialized is
// false) ended that, somewhere between 6.4 and 6.10.
// QT_WAYLAND_DISABLE_WINDOWDECORATION keeps Qt's bars off and an earlier
// Qt from loading the driver, whoever draws the title bars.
//
// The route through the desktop's X server (XWayland), once taken at scale 1
// so that the compositor drew the title bars at X11's cost, is left: on the
// same weston with its X server (bench/startup/wayland.sh, "game" against
// "game, XWayland") the native board with its drawn title bar came on screen
// in a quarter of the time and in less memory, and its title bar is at home
// on GNOME, where the X route gave an X frame of the compositor's; it is
// crisp at any scale, where XWayland enlarges a window blurred.
namespace {

struct TOffer {
    bool decorationManager = false;
};

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        static_cast<TOffer*>(data)->decorationManager = true;
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// What the compositor offers, from its list of globals; nothing when no
// compositor answers.
bool AskCompositor(TOffer& offer)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &offer);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered;
}

} // namespace

TTitleBarDrawer ChooseWaylandDecorations()
{
    // Qt takes a Wayland session from these two; a socket handed over by
    // WAYLAND_SOCKET can be connected once only, so that one stays Qt's.
    const bool waylandSession
        = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !waylandSession
        || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return TTitleBarDrawer::Undecided;
    TOffer offer;
    if (!AskCompositor(offer))
        return TTitleBarDrawer::Undecided;
    // Qt takes the compositor, or the X server where Qt's Wayland platform
    // is not installed (the windows then get no drawn title bar).
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    return offer.decorationManager ? TTitleBarDrawer::AsAnswered : TTitleBarDrawer::Program;
}
