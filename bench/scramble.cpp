// What the problem generator costs per step, beside two references.
//
// Runs NEW_PROBLEM with the largest count a float counter handles on the real
// clock; a plain loop doing what every step does when written the plain way:
// per draw one reading of the same clock and one step of the pseudo-random
// source, the refusal rule, the exchange of cells, and the answer's digit,
// with the engine's own rule and exchange table; and the floor, the random
// sequence alone (the seconds mixed in and the source stepped, as many draws
// as the scramble made, nothing else). The three alternate, best of three
// each; prints each per step and the scramble's ratios to the other two;
// asserts nothing.
#include "engine/game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace torvelo;
using Seconds = std::chrono::duration<double>;

namespace {

// A window that holds the count box's text and nothing else.
class NoWindow : public Controls {
  public:
    void setText(std::string_view, const Text&) override {}
    const Text& text(std::string_view) const override { return count; }
    void beep() override {}
    void keepResponsive() override {}
    void DRAW_DIAGRAM() override {}
    void WAIT_EVENT() override {}

    Text count;
};

constexpr long STEPS = 16777215;

double engineRun(long& checksum) {
    NoWindow window;
    SystemClock clock;
    Game game(window, clock);
    window.count = std::to_string(STEPS);
    game.setEventCode(Event::CountEdited);
    game.dispatchEvent();
    const auto start = std::chrono::steady_clock::now();
    game.NEW_PROBLEM();
    const Seconds took = std::chrono::steady_clock::now() - start;
    checksum += game.board()[1] + long(game.answerLog().size());
    return took.count();
}

// The draws of a scramble of STEPS steps: about 1.3 a step, as the refusal
// rules throw away some.
double floorRun(long draws, long& checksum) {
    SystemClock clock;
    Random random;
    std::uint32_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    const int seconds = clock.now().seconds;
    for (long draw = 0; draw < draws; ++draw) {
        random.SEED_RANDOM(seconds);
        sum += static_cast<std::uint32_t>(random.NEXT_RANDOM() * 5);
    }
    const Seconds took = std::chrono::steady_clock::now() - start;
    checksum += sum;
    return took.count();
}

double referenceRun(long& checksum, long& draws) {
    SystemClock clock;
    Random random;
    Board board{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Text answer;
    answer.reserve(STEPS);
    const auto start = std::chrono::steady_clock::now();
    int last = NO_LAST_OP;
    int prev = NO_PREV_OP;
    for (long step = 0; step < STEPS; ++step) {
        int r = 0;
        do {
            random.SEED_RANDOM(clock.now().seconds);
            r = 1 + int(double(random.NEXT_RANDOM()) * 5);
            ++draws;
        } while (drawRefused(r, last, prev));
        applyOperation(board, r);
        prev = last;
        last = r;
        answer.push_back(char('0' + r));
    }
    std::reverse(answer.begin(), answer.end());
    const Seconds took = std::chrono::steady_clock::now() - start;
    checksum += board[1] + long(answer.size());
    return took.count();
}

} // namespace

int main() {
    long checksum = 0;
    double engine = 1e9;
    double reference = 1e9;
    double floor = 1e9;
    // Alternate the three and keep each one's best, so that a busy moment of
    // the machine does not land on one only.
    for (int round = 0; round < 3; ++round) {
        engine = std::min(engine, engineRun(checksum));
        long draws = 0;
        reference = std::min(reference, referenceRun(checksum, draws));
        floor = std::min(floor, floorRun(draws, checksum));
    }
    const auto perStep = [](double seconds) { return seconds / STEPS * 1e9; };
    std::printf("scramble of %ld steps (best of 3)\n", STEPS);
    std::printf("  NEW_PROBLEM        %8.3f s  %6.1f ns/step\n", engine, perStep(engine));
    std::printf("  plain loop         %8.3f s  %6.1f ns/step   NEW_PROBLEM / plain loop %.2f\n",
                reference, perStep(reference), engine / reference);
    std::printf("  floor (draws only) %8.3f s  %6.1f ns/step   NEW_PROBLEM / floor      %.2f\n",
                floor, perStep(floor), engine / floor);
    std::printf("  (checksum %ld)\n", checksum);
}
