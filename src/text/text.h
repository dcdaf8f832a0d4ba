// The game's text and number rules.
//
// Texts are byte strings in cp932 (Shift-JIS); every rule counts bytes and none
// depends on the locale. Numbers are the game's single-precision values; the
// rules take them as double, which holds every float exactly.
#pragma once

#include "text/errors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace torvelo {

using Text = std::string;

// " 6", "-3", " 1.5", " .5", " 1.23457E+06", " 1E-07": six significant digits,
// a blank before numbers that are not negative.
Text NUMBER_TEXT(float x);

// The number at the start of a text, after blanks; 0 where there is none.
double TEXT_NUMBER(std::string_view t);

// Storing a number in a single-precision variable: round to nearest, overflow
// where that would give no finite value.
float SINGLE(double x);

// Storing a number in a 16-bit board cell: round half to even, overflow outside
// -32768..32767.
std::int16_t CELL(double x);

// WHOLE_NUMBER, FLOOR, MID_TEXT and TIME_TEXT (text/clock.h) are the rules in
// which a new problem's seed and draw are stated: the seed is the WHOLE_NUMBER
// of a seed text built with TIME_TEXT, RIGHT_TEXT and MID_TEXT, the draw is
// FLOOR(NEXT_RANDOM() * 5 + 1). The scramble reaches the same values the short
// way, millions of times a second (the clock's seconds; a cast of a positive
// value), so the game itself calls none of the four. They are kept as the
// statement the short way is held to: tst_text shows that the seed text reads
// as the seconds alone and that FLOOR gives the draws the cast gives.
//
// Round half away from zero to a 32-bit whole number.
std::int32_t WHOLE_NUMBER(double x);
double FLOOR(double x);

Text BLANKS(std::int64_t n);
Text RIGHT_TEXT(std::string_view t, std::int64_t n);
// Kept for the seed text alone; see WHOLE_NUMBER above.
Text MID_TEXT(std::string_view t, std::int64_t p, std::int64_t n);
Text HEX_TEXT(double x);
Text CHAR_TEXT(std::int64_t c);

} // namespace torvelo
