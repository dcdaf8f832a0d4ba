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
// A scramble reads the clock once per draw, and the largest one, 2^26 steps,
// draws about 91 million times. A game that has read it 2^28 times has a
// scramble that never ends: the test fails there, after as many draws in a
// sanitized or unoptimised build as in a fast one, and before the answer it
// keeps growing has used up the memory.
class FakeClock : public Clock {
  public:
    static constexpr std::uint64_t MOST_READINGS = std::uint64_t(1) << 28;

    TimeOfDay time;
    std::function<TimeOfDay()> next; // when set, each reading asks it
    TimeOfDay now() override {
        if (++readings_ > MOST_READINGS)
            throw std::runtime_error("the game has read the clock " +
                                     std::to_string(MOST_READINGS) +
                                     " times, three times the draws of the largest scramble: a "
                                     "scramble that never ends");
        return next ? next() : time;
    }

  private:
    std::uint64_t readings_ = 0;
};

} // namespace torvelo
