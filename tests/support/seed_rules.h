// The rules in which a new problem's seed and draw are stated: the seed is the
// WHOLE_NUMBER of a seed text built from two readings of the time of day
// (RIGHT_TEXT(TIME_TEXT, 2) followed by MID_TEXT(TIME_TEXT, 3, 2)), and the draw
// is FLOOR(NEXT_RANDOM() * 5 + 1). The scramble reaches the same values the
// short way, millions of times a second: the seed text always reads as the
// clock's seconds, and FLOOR of a positive value is its whole part. So the
// game calls none of these; they are the statement the short way is held to,
// tst_text holds the two together, and tst_engine draws by them.
#pragma once

#include "text/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace torvelo {

// Round half away from zero to a 32-bit whole number.
inline std::int32_t WHOLE_NUMBER(double x) {
    // std::round is exactly "add or subtract one half, then cut": without the
    // inexact addition that turns 0.49999999999999994 into 1.
    const double whole = std::round(x);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw FatalError(FatalError::Overflow);
    return static_cast<std::int32_t>(whole);
}

inline double FLOOR(double x) {
    return std::floor(x);
}

inline Text MID_TEXT(std::string_view t, std::int64_t p, std::int64_t n) {
    if (p < 1 || n < 0) throw FatalError(FatalError::IllegalArgument);
    const auto size = static_cast<std::int64_t>(t.size());
    if (p > size) return Text();
    return Text(t.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n)));
}

// "HH:MM:SS" of a reading of the local time of day, as "%02u:%02u:%02u" gives it.
inline Text TIME_TEXT(int hours, int minutes, int seconds) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(hours),
                                static_cast<unsigned>(minutes), static_cast<unsigned>(seconds));
    return Text(buf, static_cast<std::size_t>(n));
}

} // namespace torvelo
