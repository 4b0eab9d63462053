#include "windowsystem/waylanddecorations.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <vector>

// Qt 6.4 (QtWaylandClient's QWaylandDisplay::supportsWindowDecoration) asks
// the client-buffer integration whether a window may have Qt's own title
// bar, and to answer, loads it: libEGL, Mesa's driver and LLVM, about 50 MiB
// and 100 ms, though every window of ours is raster and reaches the
// compositor as shared memory. Qt 6.5 answers without loading it; from then
// on this unit can go, and the windows can keep Qt's choices everywhere.
//
// - A compositor that draws title bars itself (it offers the
//   zxdg_decoration_manager_v1 global: sway and the wlroots family, KWin)
//   gets Qt's decorations switched off; Qt still asks it for its own title
//   bar, so nothing changes on the screen and no GL library is loaded.
// - A compositor that leaves title bars to the client (GNOME's mutter,
//   weston) gets the windows through its X server when it offers one and
//   every screen has scale 1: the compositor then draws the title bars, at
//   the program's cost on X11. On a scaled screen XWayland would enlarge the
//   windows blurred, so there, and without an X server, Qt draws the title
//   bars at the cost above.
namespace {

struct TOffer {
    bool decorationManager = false;
    std::vector<wl_output*> outputs;
    int largestScale = 1;
};

void OnOutputScale(void* data, wl_output*, int32_t factor)
{
    auto* offer = static_cast<TOffer*>(data);
    offer->largestScale = qMax(offer->largestScale, int(factor));
}
void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t)
{
}
void OnOutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) { }
void OnOutputDone(void*, wl_output*) { }
void OnOutputText(void*, wl_output*, const char*) { }
const wl_output_listener OutputListener
    = {OnOutputGeometry, OnOutputMode, OnOutputDone, OnOutputScale, OnOutputText, OnOutputText};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* offer = static_cast<TOffer*>(data);
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        offer->decorationManager = true;
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        // Version 2 brings the scale event.
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output, &OutputListener, offer);
        offer->outputs.push_back(output);
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// What the compositor offers, from its list of globals and its screens'
// scales; nothing when no compositor answers.
bool AskCompositor(TOffer& offer)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &offer);
    // The first round trip lists the globals, the second brings the screens'
    // scales.
    const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    for (wl_output* output : offer.outputs)
        wl_output_destroy(output);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered;
}

} // namespace

void ChooseWaylandDecorations()
{
    // Qt takes a Wayland session from these two; a socket handed over by
    // WAYLAND_SOCKET can be connected once only, so that one stays Qt's.
    const bool waylandSession
        = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !waylandSession
        || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return;
    TOffer offer;
    if (!AskCompositor(offer))
        return;
    if (offer.decorationManager)
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    else if (!qEnvironmentVariableIsEmpty("DISPLAY") && offer.largestScale == 1)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
