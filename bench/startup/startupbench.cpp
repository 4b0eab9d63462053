// Start-up benchmark: starts the game and its three yardsticks in turn on a
// private X server (or, with --here, in the session it runs in: a Wayland
// compositor and its X server, if it offers one), and measures for each the
// time from exec to its window visible with its content painted, the
// processor time it used in all (less swayed than the time by other work on
// the machine), the peak resident memory and the pages the kernel mapped in
// for it (on a virtual machine a page fault can cost more than the
// instructions around it). For the game "painted" means the board shown with
// its first game started: the colour bar's aqua shape above row 1; the
// yardsticks paint their whole background aqua.
//
// On Wayland a window counts as shown at the first commit of a surface that
// holds a buffer of at least 150 x 400 pixels (the board's, not the splash's
// at any scale), read from the program's own
// WAYLAND_DEBUG=client trace, which libwayland stamps with the wall clock;
// a program that takes the session's X server instead is watched there.
// There the yardsticks run with Qt's decorations off, so that they load no
// GL library, and the game runs a second time with Qt's Wayland platform
// chosen explicitly, which is how it started before it chose for itself,
// and, where the session has an X server, a third time through it. A
// comparable game of another toolkit (COMPARABLE, a GTK 3 program) runs in
// turn with them, as the desktop starts it; each program's memory map is read
// just before it is ended, for a graphics driver.
//
//   startupbench GAME YARDSTICK [RUNS [EARLIER_GAME]]
//   startupbench --here GAME YARDSTICK [RUNS [COMPARABLE]]
//
// EARLIER_GAME, another build of the game (its file still named trovana),
// runs in turn with the others on X11, so that a change is measured before
// and after under the same load.
#include "boardcolours.h"
#include "boardgeometry.h"
#include "waylandfacts.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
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
    std::vector<std::pair<const char*, const char*>> Environment = {};
};

struct TRun {
    double Seconds;
    double CpuSeconds; // user and system time of the whole run, to its end
    double PeakMiB;
    // Pages the kernel mapped in for the program, to its end: on a virtual
    // machine each costs far more than on bare hardware, so these explain
    // processor time that the program's own instructions do not.
    double PageFaults;
    bool DriverMapped; // a graphics driver in its memory map at its end
};

bool DriverMapped(pid_t process)
{
    const std::string path = "/proc/" + std::to_string(process) + "/maps";
    FILE* maps = std::fopen(path.c_str(), "r");
    if (!maps)
        return false;
    std::string text;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, maps)) > 0)
        text.append(chunk, got);
    std::fclose(maps);
    for (const char* driver : WaylandFacts::GraphicsDriverLibraries)
        if (text.find(driver) != std::string::npos)
            return true;
    return false;
}

// Where the programs start: a private X server, or the session the
// benchmark runs in (a Wayland compositor, with its X server if it has one).
struct TSession {
    bool Wayland = false;
    std::string Display;           // the X display, or empty
    xcb_connection_t* X = nullptr; // watching that display, or null
    xcb_window_t Root = 0;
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

// Watches the X server for new top-level windows, with or without a window
// manager that puts them in frames.
bool WatchX(TSession& session)
{
    session.X = xcb_connect(session.Display.c_str(), nullptr);
    if (xcb_connection_has_error(session.X)) {
        xcb_disconnect(session.X);
        session.X = nullptr;
        return false;
    }
    session.Root = xcb_setup_roots_iterator(xcb_get_setup(session.X)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(session.X, session.Root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(session.X);
    return true;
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

// The wall clock as libwayland stamps its trace: microseconds in an
// unsigned 32-bit count that wraps, printed as milliseconds.
uint32_t WaylandStamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000000LL + now.tv_nsec / 1000);
}

// Follows a program's WAYLAND_DEBUG=client trace, line by line, to the first
// commit of a surface holding a buffer of at least 150 x 150.
class TWaylandTrace {
public:
    // The trace's clock when such a commit was sent.
    std::optional<uint32_t> Feed(std::string line)
    {
        // libwayland up to 1.22 names an object interface@id, from 1.23 on
        // interface#id.
        std::replace(line.begin(), line.end(), '#', '@');
        unsigned whole = 0, thousandths = 0;
        if (std::sscanf(line.c_str(), "[%u.%u]", &whole, &thousandths) != 2)
            return std::nullopt;
        unsigned object = 0, buffer = 0;
        int width = 0, height = 0, matched = 0;
        const char* call = std::strstr(line.c_str(), " -> ");
        if (!call)
            return std::nullopt;
        call += 4;
        // %n counts only when the whole literal before it matched.
        if (std::sscanf(call, "wl_shm_pool@%*u.create_buffer(new id wl_buffer@%u, %*d, %d, %d%n", &buffer, &width,
                        &height, &matched)
                == 3
            && matched) {
            sizes_[buffer] = {width, height};
        } else if (std::sscanf(call, "wl_surface@%u.attach(wl_buffer@%u%n", &object, &buffer, &matched) == 2
                   && matched) {
            attached_[object] = buffer;
        } else if (std::sscanf(call, "wl_surface@%u.attach(nil%n", &object, &matched) == 1 && matched) {
            attached_.erase(object);
        } else if (std::sscanf(call, "wl_surface@%u.commit()%n", &object, &matched) == 1 && matched) {
            const auto attached = attached_.find(object);
            if (attached != attached_.end()) {
                const auto size = sizes_.find(attached->second);
                if (size != sizes_.end() && size->second.first >= 150 && size->second.second >= 400)
                    return whole * 1000 + thousandths;
            }
        }
        return std::nullopt;
    }

private:
    std::map<unsigned, std::pair<int, int>> sizes_;
    std::map<unsigned, unsigned> attached_;
};

std::optional<TRun> Measure(const TTarget& target, const TSession& session)
{
    int trace[2] = {-1, -1};
    if (session.Wayland && pipe2(trace, O_CLOEXEC) != 0)
        return std::nullopt;
    const auto start = Clock::now();
    const uint32_t startStamp = WaylandStamp();
    const pid_t child = fork();
    if (child == 0) {
        if (session.Wayland) {
            setenv("WAYLAND_DEBUG", "client", 1);
            dup2(trace[1], STDERR_FILENO);
        } else {
            setenv("DISPLAY", session.Display.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        for (const auto& [name, value] : target.Environment)
            setenv(name, value, 1);
        execl(target.Program.c_str(), target.Program.c_str(), target.Argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (session.Wayland) {
        close(trace[1]);
        fcntl(trace[0], F_SETFL, O_NONBLOCK);
    }

    std::vector<xcb_window_t> created;
    std::optional<xcb_window_t> named;
    std::optional<double> seconds;
    TWaylandTrace wayland;
    std::string pending;
    while (!seconds && Clock::now() - start < std::chrono::seconds(20)) {
        while (session.X && !named) {
            xcb_generic_event_t* event = xcb_poll_for_event(session.X);
            if (!event)
                break;
            if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY)
                created.push_back(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
            free(event);
        }
        if (!named) {
            for (xcb_window_t window : created)
                if (WindowName(session.X, window) == target.WindowName)
                    named = window;
        }
        if (named && ShowsAqua(session.X, *named, target.Aqua))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (session.Wayland) {
            char chunk[65536];
            ssize_t got = 0;
            while (!seconds && (got = read(trace[0], chunk, sizeof chunk)) > 0) {
                pending.append(chunk, static_cast<std::size_t>(got));
                std::size_t end = 0;
                while (!seconds && (end = pending.find('\n')) != std::string::npos) {
                    // Both on the 32-bit clock, which may wrap between them.
                    if (const auto stamp = wayland.Feed(pending.substr(0, end)))
                        seconds = double(uint32_t(*stamp - startStamp)) / 1e6;
                    pending.erase(0, end + 1);
                }
            }
        }
        if (!seconds)
            usleep(200);
    }

    const bool driver = DriverMapped(child);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (session.Wayland)
        close(trace[0]);
    if (!seconds)
        return std::nullopt;
    auto secondsOf = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return TRun{*seconds, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
                static_cast<double>(usage.ru_maxrss) / 1024.0, static_cast<double>(usage.ru_minflt + usage.ru_majflt),
                driver};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* Verdict(bool met) { return met ? "met" : "missed"; }

// The value a given share of the way up the sorted values (0.25: the lower
// quartile), between the two nearest where it falls between them.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * double(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

// The game's time over a yardstick's in each round where both ran: the two
// ran one after the other, under much the same load.
std::vector<double> RoundRatios(const std::vector<double>& game, const std::vector<double>& yardstick)
{
    std::vector<double> ratios;
    for (std::size_t round = 0; round < game.size() && round < yardstick.size(); ++round)
        if (game[round] > 0 && yardstick[round] > 0)
            ratios.push_back(game[round] / yardstick[round]);
    return ratios;
}

} // namespace

int main(int argc, char* argv[])
{
    TSession session;
    session.Wayland = argc > 1 && std::strcmp(argv[1], "--here") == 0;
    if (session.Wayland) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s GAME YARDSTICK [RUNS [EARLIER_GAME]]\n       %s --here GAME YARDSTICK [RUNS [COMPARABLE]]\n",
            argv[0], argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    if (runs < 1) {
        std::fprintf(stderr, "RUNS must be a whole number of at least 1\n");
        return 2;
    }
    // The middle of the colour bar's aqua shape above row 1, and a point of
    // the yardsticks' background that no button covers.
    const QPoint gameAqua = Board::Middle(Board::ColourShapeAt(1, 0));
    const QPoint background(151, 231);
    std::vector<TTarget> targets;
    if (session.Wayland) {
        targets = {
            {"game", argv[1], nullptr, "Trovana", gameAqua},
            {"game, Qt's choice", argv[1], nullptr, "Trovana", gameAqua, {{"QT_QPA_PLATFORM", "wayland"}}},
            {"splash+captioned",
             argv[2],
             "splash",
             "Captioned",
             background,
             {{"QT_QPA_PLATFORM", "wayland"}, {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"}}},
        };
        // The game and the same yardstick through the session's X server, if
        // it has one.
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            targets.push_back({"game, XWayland", argv[1], nullptr, "Trovana", gameAqua, {{"QT_QPA_PLATFORM", "xcb"}}});
            targets.push_back(
                {"splash+captioned, X", argv[2], "splash", "Captioned", background, {{"QT_QPA_PLATFORM", "xcb"}}});
        }
        if (argc > 4)
            targets.push_back({"comparable", argv[4], nullptr, "", {}});
    } else {
        targets = {
            {"game", argv[1], nullptr, "Trovana", gameAqua},
            {"bare", argv[2], "bare", "Bare", background},
            {"captioned", argv[2], "captioned", "Captioned", background},
            {"splash+captioned", argv[2], "splash", "Captioned", background},
        };
        if (argc > 4)
            targets.push_back({"game, earlier", argv[4], nullptr, "Trovana", gameAqua});
    }
    const int count = int(targets.size());

    pid_t server = -1;
    if (session.Wayland) {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            session.Display = display;
            if (!WatchX(session))
                std::fprintf(stderr, "cannot watch the session's X server %s\n", display);
        }
    } else {
        int display = 0;
        server = StartServer(display);
        if (server < 0) {
            std::fprintf(stderr, "no X server\n");
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, ":%d", display);
        session.Display = name;
        if (!WatchX(session)) {
            std::fprintf(stderr, "cannot connect to the private X server\n");
            kill(server, SIGTERM);
            return 1;
        }
    }

    std::vector<std::vector<double>> times(count), cpuTimes(count), peaks(count), faults(count);
    std::vector<int> driverRuns(count, 0);
    // Each target's time round by round, 0 where that run failed.
    std::vector<std::vector<double>> roundTimes(count, std::vector<double>(static_cast<std::size_t>(runs), 0.0));
    // One warm-up each, so that all start with the libraries in the page cache.
    for (const TTarget& target : targets)
        Measure(target, session);
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        for (int t = 0; t < count; ++t) {
            const auto result = Measure(targets[t], session);
            if (!result) {
                ++failures;
                continue;
            }
            times[t].push_back(result->Seconds);
            roundTimes[t][static_cast<std::size_t>(run)] = result->Seconds;
            cpuTimes[t].push_back(result->CpuSeconds);
            peaks[t].push_back(result->PeakMiB);
            faults[t].push_back(result->PageFaults);
            driverRuns[t] += result->DriverMapped ? 1 : 0;
            std::printf("%-18s run %2d: %7.1f ms  %7.1f ms CPU  %6.1f MiB\n", targets[t].Label, run + 1,
                        result->Seconds * 1000, result->CpuSeconds * 1000, result->PeakMiB);
        }
    }
    if (session.X)
        xcb_disconnect(session.X);
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }

    for (int t = 0; t < count; ++t)
        if (times[t].empty()) {
            std::fprintf(stderr, "no complete run of %s (%d failures)\n", targets[t].Label, failures);
            return 1;
        }
    std::printf("\nmedians over %d runs (%d failed)\n", runs, failures);
    // One line per target that bench/run.sh reads for its ratios to X11.
    for (int t = 0; t < count; ++t)
        std::printf("  %-18s %7.1f ms  %7.1f ms CPU  %6.1f MiB\n", targets[t].Label, Median(times[t]) * 1000,
                    Median(cpuTimes[t]) * 1000, Median(peaks[t]));
    const double gameTime = Median(times[0]), gameCpu = Median(cpuTimes[0]), gamePeak = Median(peaks[0]);
    std::printf("ratios of the game to each yardstick\n");
    for (int t = 1; t < count; ++t) {
        const bool splash = std::strcmp(targets[t].Label, "splash+captioned") == 0;
        const bool captioned = std::strcmp(targets[t].Label, "captioned") == 0;
        const double time = gameTime / Median(times[t]), cpu = gameCpu / Median(cpuTimes[t]);
        const double peak = gamePeak / Median(peaks[t]);
        std::printf("  %-18s start-up %.2f", targets[t].Label, time);
        if (splash && !session.Wayland)
            std::printf(" (goal <= 1.10, %s)", Verdict(time <= 1.10));
        std::printf("   CPU %.2f   peak RSS %.2f", cpu, peak);
        if (captioned)
            std::printf(" (goal <= 1.05, %s)", Verdict(peak <= 1.05));
        if (splash && session.Wayland)
            std::printf(" (goal <= 1.10, %s)", Verdict(peak <= 1.10));
        std::printf("\n");
        // The ratio of medians moves from one batch to the next by more
        // than a goal's margin on a machine whose load drifts; the spread of
        // the rounds' own ratios shows how firm a verdict is.
        if (splash && !session.Wayland) {
            const std::vector<double> ratios = RoundRatios(roundTimes[0], roundTimes[t]);
            if (!ratios.empty())
                std::printf("  %-18s start-up round by round: middle half %.2f to %.2f, all %.2f to %.2f\n", "",
                            Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(ratios, 0.0),
                            Quantile(ratios, 1.0));
        }
    }
    if (session.Wayland) {
        // The goals on a Wayland desktop: the board sooner than the
        // comparable game, in memory near the least Qt program with a splash
        // and a captioned window, and no graphics driver.
        auto medianOf = [&](const char* label, const std::vector<std::vector<double>>& values) -> double {
            for (int t = 0; t < count; ++t)
                if (std::strcmp(targets[t].Label, label) == 0)
                    return Median(values[t]);
            return 0;
        };
        std::printf("goals\n");
        if (const double comparable = medianOf("comparable", times); comparable > 0)
            std::printf("  %-18s board on screen to the comparable game's window %.2f (goal <= 0.80, %s)\n", "game",
                        gameTime / comparable, Verdict(gameTime / comparable <= 0.80));
        const double yardstickPeak = medianOf("splash+captioned", peaks);
        std::printf("  %-18s peak RSS to splash+captioned %.2f (goal <= 1.10, %s)\n", "game", gamePeak / yardstickPeak,
                    Verdict(gamePeak / yardstickPeak <= 1.10));
        std::printf("graphics driver mapped (Mesa, LLVM), runs\n");
        for (int t = 0; t < count; ++t)
            std::printf("  %-18s %d of %zu%s\n", targets[t].Label, driverRuns[t], times[t].size(),
                        t == 0 ? (driverRuns[t] == 0 ? " (goal: none, met)" : " (goal: none, missed)") : "");
    }
    std::printf("page faults to the end of the run, medians\n");
    for (int t = 0; t < count; ++t)
        std::printf("  %-18s %7.0f\n", targets[t].Label, Median(faults[t]));
    return 0;
}
