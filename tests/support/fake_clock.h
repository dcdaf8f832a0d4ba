// A stand-in for the clock, so that problems and time texts are known in advance.
#pragma once

#include "text/clock.h"

#include <functional>

namespace torvelo {

// A clock whose time the test sets; by default every reading is 00:00:00.
class FakeClock : public Clock {
  public:
    TimeOfDay time;
    std::function<TimeOfDay()> next; // when set, each reading asks it
    TimeOfDay now() override { return next ? next() : time; }
};

} // namespace torvelo
