// The local time of day, as the game reads it: the engine's one source of the
// time, so that a test can hand it a clock of its own.
#pragma once

#include <cstdint>

namespace torvelo {

struct TimeOfDay {
    int hours = 0;   // 0..23
    int minutes = 0; // 0..59
    int seconds = 0; // 0..59 (60 in a leap second, where the system reports one)
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() = 0;
    // The time of day for the problem generator's draw number `draw`, counted
    // over the whole game, refused draws included. A real clock reads it now:
    // the draw is made at once. A test's clock may keep time by the draws
    // instead, so that its time moves at a draw the test chooses.
    virtual TimeOfDay atDraw(std::uint64_t draw) {
        (void)draw;
        return now();
    }
};

// Two readings of the same time of day: hours, minutes and seconds alike.
inline bool sameTime(const TimeOfDay& a, const TimeOfDay& b) {
    return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds;
}

// Reads the system's local time. The conversion to local time is done once per
// second of system time and reused within it.
class SystemClock final : public Clock {
  public:
    TimeOfDay now() override;

  private:
    std::int64_t cachedSecond_ = INT64_MIN;
    TimeOfDay cached_{};
};

} // namespace torvelo
