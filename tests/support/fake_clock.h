// A stand-in for the clock, so that problems and time texts are known in advance.
#pragma once

#include "engine/clock.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace torvelo {

// A clock whose time the test sets; by default every reading is 00:00:00.
//
// The largest scramble, 2^26 steps, draws about 91 million times. A game that
// asks the clock for its draw number 2^28, or reads it 2^28 times, has a
// scramble that never ends: the test fails there, after as many draws in a
// sanitized or unoptimised build as in a fast one, and before the answer it
// keeps growing has used up the memory.
class FakeClock : public Clock {
  public:
    static constexpr std::uint64_t MOST_READINGS = std::uint64_t(1) << 28;

    TimeOfDay time;
    std::function<TimeOfDay()> next; // when set, each reading asks it
    // When set, the problem generator's readings ask it by the draw's number:
    // a clock that keeps time by the draws, as though each took a tick.
    std::function<TimeOfDay(std::uint64_t draw)> byDraw;

    TimeOfDay atDraw(std::uint64_t draw) override {
        if (draw >= MOST_READINGS) tooMany();
        return byDraw ? byDraw(draw) : now();
    }
    TimeOfDay now() override {
        if (++readings_ > MOST_READINGS) tooMany();
        return next ? next() : time;
    }

  private:
    [[noreturn]] static void tooMany() {
        throw std::runtime_error("the game has drawn or read the clock " +
                                 std::to_string(MOST_READINGS) +
                                 " times, three times the draws of the largest scramble: a "
                                 "scramble that never ends");
    }

    std::uint64_t readings_ = 0;
};

} // namespace torvelo
