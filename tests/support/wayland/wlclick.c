/*
 * wlclick: presses and releases a mouse button (the left one, unless told)
 * at a place of a wlroots compositor's screen, through its virtual pointer
 * protocol (headless sway has no other pointer).
 *
 *   wlclick X Y WIDTH HEIGHT [BUTTON]
 *   wlclick --hold
 *
 * X and Y count from the top-left corner of a screen of WIDTH x HEIGHT
 * pixels; BUTTON is 1 (left), 2 (middle) or 3 (right). The pointer then rests in the screen's bottom-right corner.
 * Exits with 0 once the compositor has received the press, 1 on a
 * wrong command line, 2 when the compositor cannot be reached or has no
 * virtual pointer.
 *
 * --hold keeps a pointer plugged in until the program is ended. A program
 * asks for its pointer only while the seat has one; a click's own pointer
 * comes and goes too quickly for that.
 */
#include "virtual-pointer-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct zwlr_virtual_pointer_manager_v1* manager;

static void global_added(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_removed(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static int parse(const char* text, unsigned long* value)
{
    char* end;
    *value = strtoul(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

int main(int argc, char* argv[])
{
    unsigned long x = 0, y = 0, width = 0, height = 0, button = 1;
    static const uint32_t buttons[] = {BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};
    const int hold = argc == 2 && strcmp(argv[1], "--hold") == 0;
    if (!hold
        && ((argc != 5 && argc != 6) || !parse(argv[1], &x) || !parse(argv[2], &y) || !parse(argv[3], &width)
            || !parse(argv[4], &height) || x >= width || y >= height
            || (argc == 6 && (!parse(argv[5], &button) || button < 1 || button > 3)))) {
        fprintf(stderr, "usage: wlclick X Y WIDTH HEIGHT [1|2|3] (X < WIDTH, Y < HEIGHT) | wlclick --hold\n");
        return 1;
    }

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wlclick: cannot connect to the Wayland compositor\n");
        return 2;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "wlclick: the compositor offers no virtual pointer\n");
        wl_display_disconnect(display);
        return 2;
    }

    struct zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    if (hold) {
        while (wl_display_dispatch(display) >= 0)
            ;
        return 2;
    }
    /* The move comes in a frame of its own, so that the window under the
       pointer has been entered when the press arrives. */
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, (uint32_t)width,
                                            (uint32_t)height);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), buttons[button - 1], WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), buttons[button - 1], WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    /* The compositor draws the cursor into pictures of the screen: park it
       in the bottom-right corner, away from the windows. */
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)width - 1, (uint32_t)height - 1,
                                            (uint32_t)width, (uint32_t)height);
    zwlr_virtual_pointer_v1_frame(pointer);
    int ok = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return ok ? 0 : 2;
}
