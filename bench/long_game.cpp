// A long game: a million moves on one problem, then undo back to its first
// row, then the moves made again by redo. The window is a stand-in that keeps
// every text the game sets, as the game's window does (it copies the
// operation order at every step), and draws nothing.
//
// Prints the time of each phase, the undos' and redos' time against the
// moves' (the same number of steps, each showing the same texts), and the
// process's memory: resident after each phase and at its peak, against the
// bytes the game's own records of the moves take (the operation order and the
// window's copy of it). Asserts nothing.
//
//     build/bench/bench_long_game [MOVES]
#include "engine/game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

using namespace torvelo;
using Seconds = std::chrono::duration<double>;

namespace {

class KeepingWindow : public Controls {
  public:
    void setText(std::string_view name, const Text& text) override {
        texts[std::string(name)] = text;
    }
    const Text& text(std::string_view name) const override {
        static const Text none;
        const auto found = texts.find(std::string(name));
        return found == texts.end() ? none : found->second;
    }
    void beep() override { ++beeps; }
    void keepResponsive() override {}
    void DRAW_DIAGRAM() override {}
    void WAIT_EVENT() override {}

    std::map<std::string, Text, std::less<>> texts;
    long beeps = 0;
};

class FixedClock : public Clock {
  public:
    TimeOfDay now() override { return {12, 0, 0}; }
};

// A field of /proc/self/status in kilobytes (VmRSS, VmHWM).
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

void step(Game& game, Event event) {
    game.setEventCode(event);
    game.dispatchEvent();
}

} // namespace

int main(int argc, char* argv[]) {
    const long moves = argc > 1 ? std::atol(argv[1]) : 1000000;
    KeepingWindow window;
    FixedClock clock;
    Game game(window, clock);
    game.startUp();
    const long startKb = statusKilobytes("VmRSS");

    // The operations in an order of no pattern the board could shortcut.
    std::uint32_t state = 204;
    const auto start = std::chrono::steady_clock::now();
    for (long m = 0; m < moves; ++m) {
        state = state * 1664525u + 1013904223u;
        const int op = 1 + static_cast<int>((state >> 16) % 5);
        switch (op) {
        case 1:
            game.OP_F1();
            break;
        case 2:
            game.OP_F2();
            break;
        case 3:
            game.OP_F3();
            break;
        case 4:
            game.OP_F4();
            break;
        default:
            game.OP_F5();
            break;
        }
        step(game, Event(op));
    }
    const auto moved = std::chrono::steady_clock::now();
    const long movedKb = statusKilobytes("VmRSS");

    long undos = 0;
    while (game.canTakeBack()) {
        step(game, Event::UndoAsked);
        ++undos;
    }
    const auto undone = std::chrono::steady_clock::now();
    const long undoneKb = statusKilobytes("VmRSS");
    const bool atStart = game.board() == game.startBoard() && game.moveLog().empty();

    long redos = 0;
    while (game.canMakeAgain()) {
        step(game, Event::RedoAsked);
        ++redos;
    }
    const auto redone = std::chrono::steady_clock::now();

    const double moveTime = Seconds(moved - start).count();
    const double undoTime = Seconds(undone - moved).count();
    const double redoTime = Seconds(redone - undone).count();
    // The operation order and the window's copy of it: one byte a move each.
    const double recordsKb = 2.0 * static_cast<double>(moves) / 1024;
    std::printf("moves %ld: %.2f s (%.2f us a move)\n", moves, moveTime, moveTime / moves * 1e6);
    std::printf("undos %ld back to the first row (%s): %.2f s, %.2f x the moves\n", undos,
                atStart ? "reached" : "NOT reached", undoTime, undoTime / moveTime);
    std::printf("redos %ld: %.2f s, %.2f x the moves\n", redos, redoTime, redoTime / moveTime);
    std::printf("resident: %ld kB at the start, +%ld kB after the moves, +%ld kB after the "
                "undos; peak +%ld kB\n",
                startKb, movedKb - startKb, undoneKb - startKb, statusKilobytes("VmHWM") - startKb);
    std::printf("records of the moves (operation order and its shown copy): %.0f kB; peak "
                "growth %.2f x that\n",
                recordsKb, static_cast<double>(statusKilobytes("VmHWM") - startKb) / recordsKb);
    return game.moveLog().size() == static_cast<std::size_t>(moves) ? 0 : 1;
}
