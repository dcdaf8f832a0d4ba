// What the shortest way costs: the table's build, which the first question
// pays, and one answer once the table exists.
//
// The build is timed as the first call of shortestWay on the ordered row (the
// table, and an answer that takes no step) in a fresh process: this program
// started again five times, median and best. Started, not only forked: a
// forked copy pays for copy-on-write as it builds, and measured up to twice
// as slow on the same machine. An answer is the mean over many pseudo-random
// reachable rows, made before the clock starts, once the table exists. The
// aims are printed beside the figures, and the build's ratio to a plain pass
// over every order of the nine digits, so that a busy machine can be told from
// a slow build. Nothing is asserted.
#include "engine/shortest.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace torvelo;
using Seconds = std::chrono::duration<double>;

namespace {

constexpr int ROWS = 10000;
constexpr int ROUNDS = 20;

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

// The first question's time in this process, which has asked none.
double firstQuestion() {
    const auto start = std::chrono::steady_clock::now();
    const ShortestWay way = shortestWay(Board{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const double took = Seconds(std::chrono::steady_clock::now() - start).count();
    return way.operations.empty() ? took : -1;
}

// The first question's time in a fresh process: this program started again
// with FIRST_QUESTION, which prints it in binary on its standard output.
double firstBuild() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/proc/self/exe", "bench_shortest", FIRST_QUESTION, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    double took = -1;
    if (child < 0 || read(pipeEnds[0], &took, sizeof took) != sizeof took) took = -1;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return took;
}

// All 9! orders of the digits, each read once.
double referencePass(long& checksum) {
    std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto start = std::chrono::steady_clock::now();
    do
        checksum += digits[0];
    while (std::next_permutation(digits.begin(), digits.end()));
    const Seconds took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], FIRST_QUESTION) == 0) {
        const double took = firstQuestion();
        return std::fwrite(&took, sizeof took, 1, stdout) == 1 ? 0 : 1;
    }

    std::array<double, CHILDREN> builds{};
    for (double& build : builds)
        build = firstBuild();
    std::sort(builds.begin(), builds.end());
    if (builds.front() < 0) {
        std::fprintf(stderr, "bench_shortest: a child did not report its time\n");
        return 1;
    }

    const std::vector<Board> rows = randomRows();
    shortestWay(rows.front()); // this process's own table, not timed
    // The answers' lengths feed a checksum, so that no call can be left out.
    long checksum = 0;
    long operations = 0;
    const auto answering = std::chrono::steady_clock::now();
    for (int round = 0; round < ROUNDS; ++round) {
        for (const Board& row : rows)
            operations += static_cast<long>(shortestWay(row).operations.size());
    }
    const Seconds answers = std::chrono::steady_clock::now() - answering;
    checksum += operations;
    // Best of five: a single pass is short enough for one preemption to swamp.
    double reference = 1e9;
    for (int pass = 0; pass < 5; ++pass)
        reference = std::min(reference, referencePass(checksum));

    const double answered = double(ROWS) * ROUNDS;
    std::printf("shortest way\n");
    std::printf("  table, first build  %8.2f ms   aim: well under 20 ms   (median of %d fresh "
                "processes; best %.2f ms)\n",
                builds[CHILDREN / 2] * 1e3, CHILDREN, builds.front() * 1e3);
    std::printf("  one answer          %8.2f us   aim: under 10 us\n",
                answers.count() / answered * 1e6);
    std::printf("  reference           %8.2f ms   9! orders by std::next_permutation;"
                " build / reference %.1f\n",
                reference * 1e3, builds[CHILDREN / 2] / reference);
    std::printf("  (%.0f answers, %.1f operations each; checksum %ld)\n", answered,
                double(operations) / answered, checksum);
}
