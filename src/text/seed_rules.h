// The rules in which a new problem's seed and draw are stated: the seed is the
// WHOLE_NUMBER of a seed text built from two readings of the time of day
// (RIGHT_TEXT(TIME_TEXT, 2) followed by MID_TEXT(TIME_TEXT, 3, 2)), and the draw
// is FLOOR(NEXT_RANDOM() * 5 + 1). The scramble reaches the same values the
// short way, millions of times a second: the seed text always reads as the
// clock's seconds, and FLOOR of a positive value is its whole part. So the
// game calls none of these; they are the statement the short way is held to,
// and tst_text holds the two together.
#pragma once

#include "text/text.h"

#include <cstdint>
#include <string_view>

namespace torvelo {

// Round half away from zero to a 32-bit whole number.
std::int32_t WHOLE_NUMBER(double x);
double FLOOR(double x);

Text MID_TEXT(std::string_view t, std::int64_t p, std::int64_t n);

// "HH:MM:SS" of a reading of the local time of day, as "%02u:%02u:%02u" gives it.
Text TIME_TEXT(int hours, int minutes, int seconds);

} // namespace torvelo
