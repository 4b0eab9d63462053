// Start-up benchmark: starts the game and its three yardsticks in turn on a
// private X server, and measures for each the time from exec to its window
// visible with its content painted, the processor time it used in all (less
// swayed than the time by other work on the machine), and the peak resident
// memory. For the game "painted" means the board shown with its first game
// started: the colour bar's aqua shape above row 1; the yardsticks paint
// their whole background aqua.
//
//   startupbench GAME YARDSTICK [RUNS]
#include "boardcolours.h"
#include "boardgeometry.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    const char* Argument; // or null
    std::string WindowName;
    QPoint Aqua; // a client pixel that shows aqua once painted
};

struct TRun {
    double Seconds;
    double CpuSeconds; // user and system time of the whole run, to its end
    double PeakMiB;
};

// The project's X server script, which writes the display number on its
// standard output once the server accepts clients and then is the server.
pid_t StartServer(int& display)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        execl(TROVANA_XSERVER_SCRIPT, TROVANA_XSERVER_SCRIPT, "1024x768", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The number comes in more than one write: read up to its end of line,
    // or the server fails on writing the rest into a closed pipe.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (c != '\n' || number.empty())
        return -1;
    display = std::atoi(number.c_str());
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

bool ShowsAqua(xcb_connection_t* connection, xcb_window_t window, QPoint at)
{
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(at.x()),
                                      static_cast<int16_t>(at.y()), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const uint8_t* pixel = xcb_get_image_data(reply); // blue, green, red, pad
    const QRgb aqua = CodeColours[Board::ColourBarShapes[0].Code].Rgb;
    const bool shows = pixel[0] == qBlue(aqua) && pixel[1] == qGreen(aqua) && pixel[2] == qRed(aqua);
    free(reply);
    return shows;
}

std::optional<TRun> Measure(const TTarget& target, int display, xcb_connection_t* connection)
{
    char displayName[32];
    std::snprintf(displayName, sizeof displayName, ":%d", display);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", displayName, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(target.Program.c_str(), target.Program.c_str(), target.Argument, static_cast<char*>(nullptr));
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
        if (shown && ShowsAqua(connection, *shown, target.Aqua))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        else
            usleep(200);
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!seconds)
        return std::nullopt;
    auto secondsOf = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return TRun{*seconds, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
                static_cast<double>(usage.ru_maxrss) / 1024.0};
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
        std::fprintf(stderr, "usage: %s GAME YARDSTICK [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    // The middle of the colour bar's aqua shape above row 1, and a point of
    // the yardsticks' background that no button covers.
    const QPoint gameAqua = Board::Middle(Board::ColourShapeAt(1, 0));
    const QPoint background(151, 231);
    const TTarget targets[] = {
        {"game", argv[1], nullptr, "Trovana", gameAqua},
        {"bare", argv[2], "bare", "Bare", background},
        {"captioned", argv[2], "captioned", "Captioned", background},
        {"splash+captioned", argv[2], "splash", "Captioned", background},
    };
    constexpr int Targets = int(std::size(targets));
    enum { Game, Bare, Captioned, SplashCaptioned };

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

    std::vector<double> times[Targets], cpuTimes[Targets], peaks[Targets];
    // One warm-up each, so that all start with the libraries in the page cache.
    for (const TTarget& target : targets)
        Measure(target, display, connection);
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        for (int t = 0; t < Targets; ++t) {
            const auto result = Measure(targets[t], display, connection);
            if (!result) {
                ++failures;
                continue;
            }
            times[t].push_back(result->Seconds);
            cpuTimes[t].push_back(result->CpuSeconds);
            peaks[t].push_back(result->PeakMiB);
            std::printf("%-16s run %2d: %7.1f ms  %7.1f ms CPU  %6.1f MiB\n", targets[t].Label, run + 1,
                        result->Seconds * 1000, result->CpuSeconds * 1000, result->PeakMiB);
        }
    }
    xcb_disconnect(connection);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);

    for (int t = 0; t < Targets; ++t)
        if (times[t].empty()) {
            std::fprintf(stderr, "no complete run of %s (%d failures)\n", targets[t].Label, failures);
            return 1;
        }
    std::printf("\nmedians over %d runs (%d failed)\n", runs, failures);
    for (int t = 0; t < Targets; ++t)
        std::printf("  %-16s %7.1f ms  %7.1f ms CPU  %6.1f MiB\n", targets[t].Label, Median(times[t]) * 1000,
                    Median(cpuTimes[t]) * 1000, Median(peaks[t]));
    const double gameTime = Median(times[Game]), gameCpu = Median(cpuTimes[Game]), gamePeak = Median(peaks[Game]);
    std::printf("ratios of the game to each yardstick\n");
    for (int t = Bare; t < Targets; ++t) {
        const double time = gameTime / Median(times[t]), cpu = gameCpu / Median(cpuTimes[t]);
        const double peak = gamePeak / Median(peaks[t]);
        std::printf("  %-16s start-up %.2f%s   CPU %.2f   peak RSS %.2f%s\n", targets[t].Label, time,
                    t == SplashCaptioned ? (time <= 1.10 ? " (goal <= 1.10, met)" : " (goal <= 1.10, missed)") : "",
                    cpu, peak,
                    t == Captioned ? (peak <= 1.05 ? " (goal <= 1.05, met)" : " (goal <= 1.05, missed)") : "");
    }
    return 0;
}
