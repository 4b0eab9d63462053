// Start-up benchmark: starts the game and a bare Qt window of the same size,
// alternating, on a private X server, and measures for each the time from
// exec to its window visible with its content painted, and the peak resident
// memory. For the game "painted" means the board shown with its first game
// started: the colour bar's aqua shape above row 1.
//
//   startupbench GAME BARE [RUNS]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TTarget {
    const char* Label;
    std::string Program;
    std::string WindowName;
    int X, Y; // a client pixel that shows aqua once painted
};

struct TRun {
    double Seconds;
    double PeakMiB;
};

pid_t StartServer(int& display)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    // Both ends well above the standard descriptors and fd 3, whatever the
    // caller left open or closed, so that dup2 below cannot clobber either.
    int fds[2];
    for (int end = 0; end < 2; ++end) {
        fds[end] = fcntl(pipeFds[end], F_DUPFD, 10);
        close(pipeFds[end]);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 3);
        close(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n <= 0)
        return -1;
    display = std::atoi(buffer);
    return pid;
}

std::string WindowName(xcb_connection_t* connection, xcb_window_t window)
{
    const auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
    }
    return name;
}

bool ShowsAqua(xcb_connection_t* connection, xcb_window_t window, int x, int y)
{
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                                      static_cast<int16_t>(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const uint8_t* pixel = xcb_get_image_data(reply); // blue, green, red, pad
    const bool aqua = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 0;
    free(reply);
    return aqua;
}

std::optional<TRun> Measure(const TTarget& target, int display, xcb_connection_t* connection, xcb_window_t root)
{
    char displayName[32];
    std::snprintf(displayName, sizeof displayName, ":%d", display);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", displayName, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(target.Program.c_str(), target.Program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::optional<xcb_window_t> shown;
    std::optional<double> seconds;
    while (!seconds && Clock::now() - start < std::chrono::seconds(20)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (WindowName(connection, map->window) == target.WindowName)
                    shown = map->window;
            }
            free(event);
        }
        if (shown && ShowsAqua(connection, *shown, target.X, target.Y))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        else
            usleep(200);
    }
    (void)root;

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!seconds)
        return std::nullopt;
    return TRun{*seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME BARE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    // The game's aqua shape: colour bar at (54, 379), the shape at (5, 7), 25 wide.
    const TTarget game{"game", argv[1], "Trovana", 54 + 5 + 12, 379 + 7 + 12};
    const TTarget bare{"bare", argv[2], "Bare", 151, 231};

    int display = 0;
    const pid_t server = StartServer(display);
    if (server < 0) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    char displayName[32];
    std::snprintf(displayName, sizeof displayName, ":%d", display);
    xcb_connection_t* connection = xcb_connect(displayName, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> times[2], peaks[2];
    const TTarget* targets[2] = {&game, &bare};
    // One warm-up each, so that both start with the libraries in the page cache.
    for (const TTarget* target : targets)
        Measure(*target, display, connection, root);
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        for (int t = 0; t < 2; ++t) {
            const auto result = Measure(*targets[t], display, connection, root);
            if (!result) {
                ++failures;
                continue;
            }
            times[t].push_back(result->Seconds);
            peaks[t].push_back(result->PeakMiB);
            std::printf("%-4s run %2d: %7.1f ms  %6.1f MiB\n", targets[t]->Label, run + 1, result->Seconds * 1000,
                        result->PeakMiB);
        }
    }
    xcb_disconnect(connection);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);

    if (times[0].empty() || times[1].empty()) {
        std::fprintf(stderr, "no complete run (%d failures)\n", failures);
        return 1;
    }
    const double gameTime = Median(times[0]), bareTime = Median(times[1]);
    const double gamePeak = Median(peaks[0]), barePeak = Median(peaks[1]);
    std::printf("\nmedians over %d runs (%d failed)\n", runs, failures);
    std::printf("  start-up  game %7.1f ms   bare %7.1f ms   ratio %.2f (goal <= 1.30)\n", gameTime * 1000,
                bareTime * 1000, gameTime / bareTime);
    std::printf("  peak RSS  game %7.1f MiB  bare %7.1f MiB  ratio %.2f (goal <= 1.25)\n", gamePeak, barePeak,
                gamePeak / barePeak);
    return 0;
}
