#include "windowsystem/waylandreaderhandoff.h"

#include "windowsystem/waylandhandles.h"

#include <wayland-client.h>

void TakeUpWaylandReadBeforeExit()
{
    wl_display* display = WaylandHandles::Display();
    if (!display || wl_display_get_error(display) != 0)
        return;
    // A queue that Qt's threads leave alone: the round trip's answer is
    // dispatched here, and Qt's events stay queued for Qt.
    wl_event_queue* queue = wl_display_create_queue(display);
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
}
