// What the shortest way costs: the first answer in a fresh process, one answer
// after that, and `torvelo --shortest` seen from outside against
// `torvelo --version`.
//
// The first answer is timed for the farthest row (16 operations) as the first
// call of shortestWay in a fresh process: this program started again five
// times, median and best, and printed as a ratio to the same answer asked
// again. Started, not only forked: a forked copy pays for copy-on-write, and
// measured up to twice as slow on the same machine. An answer is the mean
// over many pseudo-random reachable rows, made before the clock starts. The
// game's two commands are started in turn, 30 times each, each timed from its
// start until it has ended, and their medians compared. Nothing is asserted.
//
// Usage: bench_shortest [GAME]    the game built beside it by default
#include "engine/shortest.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace torvelo;
using Seconds = std::chrono::duration<double>;

namespace {

constexpr int ROWS = 10000;
constexpr int ROUNDS = 20;
constexpr int COMMAND_RUNS = 30;

// Sixty random operations from the ordered row: reachable by construction,
// and far enough that the distances spread as they do over all rows.
std::vector<Board> randomRows() {
    std::mt19937 draw(19);
    std::vector<Board> rows;
    for (int r = 0; r < ROWS; ++r) {
        Board b{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int step = 0; step < 60; ++step)
            applyOperation(b, 1 + static_cast<int>(draw() % 5));
        rows.push_back(b);
    }
    return rows;
}

constexpr int CHILDREN = 5;
constexpr const char* FIRST_QUESTION = "--first-question";
// A row 16 operations away, the most there are.
constexpr Board FARTHEST{0, 4, 1, 7, 3, 2, 9, 6, 5, 8};
constexpr const char* FARTHEST_TYPED = "417329658";

// The first question's time in this process, which has asked none, and the
// same question's the second time.
std::array<double, 2> firstQuestion() {
    std::array<double, 2> took{};
    for (double& t : took) {
        const auto start = std::chrono::steady_clock::now();
        const ShortestWay way = shortestWay(FARTHEST);
        t = Seconds(std::chrono::steady_clock::now() - start).count();
        if (way.operations.size() != 16) t = -1;
    }
    return took;
}

// The first question's time in a fresh process, and the second's: this
// program started again with FIRST_QUESTION, which prints them in binary on
// its standard output.
std::array<double, 2> firstAnswer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, -1};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/proc/self/exe", "bench_shortest", FIRST_QUESTION, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::array<double, 2> took{-1, -1};
    if (child < 0 || read(pipeEnds[0], took.data(), sizeof took) != sizeof took) took = {-1, -1};
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return took;
}

// A program's time from its start until it has ended, its output discarded.
double commandTime(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int error =
        posix_spawn(&pid, argv[0], &quiet, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = Seconds(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], FIRST_QUESTION) == 0) {
        const std::array<double, 2> took = firstQuestion();
        return std::fwrite(took.data(), sizeof took, 1, stdout) == 1 ? 0 : 1;
    }
    const char* game = argc == 2 ? argv[1] : TORVELO_GAME;

    std::array<double, CHILDREN> firsts{};
    std::array<double, CHILDREN> seconds{};
    for (int i = 0; i < CHILDREN; ++i) {
        const std::array<double, 2> took = firstAnswer();
        firsts[static_cast<std::size_t>(i)] = took[0];
        seconds[static_cast<std::size_t>(i)] = took[1];
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(seconds.begin(), seconds.end());
    if (firsts.front() < 0 || seconds.front() < 0) {
        std::fprintf(stderr, "bench_shortest: a child did not report its time\n");
        return 1;
    }

    const std::vector<Board> rows = randomRows();
    // The answers' lengths are summed and printed, so that no call can be left out.
    long operations = 0;
    const auto answering = std::chrono::steady_clock::now();
    for (int round = 0; round < ROUNDS; ++round) {
        for (const Board& row : rows)
            operations += static_cast<long>(shortestWay(row).operations.size());
    }
    const Seconds answers = std::chrono::steady_clock::now() - answering;

    // The two commands in turn, so that the machine's load falls on both.
    std::vector<double> version;
    std::vector<double> shortest;
    for (int run = 0; run < COMMAND_RUNS; ++run) {
        version.push_back(commandTime({game, "--version"}));
        shortest.push_back(commandTime({game, "--shortest", FARTHEST_TYPED}));
    }
    if (*std::min_element(version.begin(), version.end()) < 0 ||
        *std::min_element(shortest.begin(), shortest.end()) < 0) {
        std::fprintf(stderr, "bench_shortest: %s did not answer\n", game);
        return 1;
    }

    const double answered = double(ROWS) * ROUNDS;
    std::printf("shortest way\n");
    std::printf("  first answer, farthest row  %8.2f us   (median of %d fresh processes; best "
                "%.2f us)\n",
                firsts[CHILDREN / 2] * 1e6, CHILDREN, firsts.front() * 1e6);
    std::printf("  the same answer again       %8.2f us   first / again %.1f\n",
                seconds[CHILDREN / 2] * 1e6, firsts[CHILDREN / 2] / seconds[CHILDREN / 2]);
    std::printf("  one answer                  %8.2f us   (mean of %.0f rows, %.1f operations "
                "each)\n",
                answers.count() / answered * 1e6, answered, double(operations) / answered);
    std::printf("  torvelo --shortest %s  %7.2f ms   median of %d, in turn with\n", FARTHEST_TYPED,
                median(shortest) * 1e3, COMMAND_RUNS);
    std::printf("  torvelo --version           %8.2f ms   --shortest / --version %.2f\n",
                median(version) * 1e3, median(shortest) / median(version));
}
