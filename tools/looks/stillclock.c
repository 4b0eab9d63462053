/*
 * A wall clock that stands still, preloaded into the game for pictures of
 * the same game on every release (tools/looks/take-pictures.sh). The game
 * seeds its source of chance from CLOCK_REALTIME at every new game and every
 * try; with this library every such reading is TROVANA_LOOKS_CLOCK
 * nanoseconds after the epoch, so that each run draws the same hidden code,
 * the same holes for the marks and the same win message. It stops only the
 * readings that the C++ library takes (std::chrono::system_clock, which the
 * game's source reads): Qt's own readings and every other clock go on.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int clock_gettime(clockid_t clock, struct timespec* reading)
{
    static int (*real)(clockid_t, struct timespec*);
    static const char* still;
    static int looked;
    if (!real)
        real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    if (!looked) {
        still = getenv("TROVANA_LOOKS_CLOCK");
        looked = 1;
    }
    Dl_info caller;
    if (clock == CLOCK_REALTIME && still && reading && dladdr(__builtin_return_address(0), &caller) && caller.dli_fname
        && strstr(caller.dli_fname, "libstdc++")) {
        const unsigned long long ns = strtoull(still, NULL, 10);
        reading->tv_sec = (time_t)(ns / 1000000000ull);
        reading->tv_nsec = (long)(ns % 1000000000ull);
        return 0;
    }
    return real(clock, reading);
}
