// Start-up as the player sees it: from starting a program until its window is
// mapped on the X display, for the game and for a reference program, taken in
// turn, many times each.
//
// Usage: bench_startup RUNS NAME PROGRAM NAME PROGRAM
//
// A run starts the program and waits for the X server to report the first
// window mapped on the screen (a MapNotify on the root window, which this
// client selects), so the time is what any X client could see, the program's
// dynamic linking and Qt's start included. Half a second after the map, once
// the program has settled, its peak resident memory (VmHWM) is read, and the
// program is killed. The two programs alternate (A B, then B A) so that a
// change in the machine's load falls on both alike; one run of each is made
// before the count, to warm the caches. Prints the best and median times and
// the peak memory of each, and the ratios of the first program to the second;
// asserts nothing.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr auto SETTLE = std::chrono::milliseconds(500);
constexpr auto MAP_TIMEOUT = std::chrono::seconds(20);

struct Program {
    std::string name;
    std::string path;
    std::vector<double> mapMs;
    std::vector<double> peakMiB;
};

struct Run {
    double mapMs;
    double peakMiB;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

// VmHWM of a live process, in MiB.
double peakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    fail("no VmHWM for process " + std::to_string(pid));
}

void drain(xcb_connection_t* connection) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
}

// The first window mapped on the screen since the start, other than a menu or
// tooltip (override-redirect), and the time it was reported.
std::optional<Clock::time_point> waitForMap(xcb_connection_t* connection, pid_t pid) {
    const auto deadline = Clock::now() + MAP_TIMEOUT;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto seen = Clock::now();
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) return seen;
        }
        if (xcb_connection_has_error(connection)) fail("the X connection broke");
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}

Run runOnce(xcb_connection_t* connection, const Program& program) {
    drain(connection);
    char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    // What the programs print (Qt's warnings) would only slow them down on a
    // terminal; it goes nowhere.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int error = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error) fail("cannot start " + program.path + ": " + std::strerror(error));
    const auto mapped = waitForMap(connection, pid);
    if (!mapped) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fail(program.path + " mapped no window");
    }
    std::this_thread::sleep_for(SETTLE);
    const double peak = peakMemory(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return {Millis(*mapped - start).count(), peak};
}

double best(std::vector<double> values) {
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) fail("usage: bench_startup RUNS NAME PROGRAM NAME PROGRAM");
    const int runs = std::atoi(argv[1]);
    if (runs < 1) fail("RUNS must be at least 1");
    Program programs[2] = {{argv[2], argv[3], {}, {}}, {argv[4], argv[5], {}, {}}};

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) fail("cannot open the display");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const std::string loadBefore = loadAverage();
    for (Program& program : programs)
        runOnce(connection, program);
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            Program& program = programs[i % 2 ? 1 - k : k];
            const Run run = runOnce(connection, program);
            program.mapMs.push_back(run.mapMs);
            program.peakMiB.push_back(run.peakMiB);
        }
    xcb_disconnect(connection);

    std::printf("start-up until the window is mapped, %d runs each, interleaved "
                "(load average %s before, %s after)\n",
                runs, loadBefore.c_str(), loadAverage().c_str());
    std::size_t width = std::strlen("ratio");
    for (const Program& program : programs)
        width = std::max(width, program.name.size());
    const int w = static_cast<int>(width);
    std::printf("  %-*s  %-22s  %s\n", w, "", "time to the map", "peak memory");
    std::printf("  %-*s  %10s  %10s  %11s\n", w, "", "best", "median", "median");
    for (const Program& p : programs)
        std::printf("  %-*s  %7.1f ms  %7.1f ms  %7.1f MiB\n", w, p.name.c_str(), best(p.mapMs),
                    median(p.mapMs), median(p.peakMiB));
    const Program& a = programs[0];
    const Program& b = programs[1];
    std::printf("  %-*s  %10.2f  %10.2f  %11.2f\n", w, "ratio", best(a.mapMs) / best(b.mapMs),
                median(a.mapMs) / median(b.mapMs), median(a.peakMiB) / median(b.peakMiB));
    return 0;
}
