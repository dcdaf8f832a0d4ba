#include "app/typed_row.h"

#include <cstdint>

namespace torvelo {

namespace {

// The full-width digits ０ to ９ are U+FF10 to U+FF19, in UTF-8 EF BC 90 to
// EF BC 99.
constexpr std::string_view FULL_WIDTH_DIGIT = "\xEF\xBC";

// White space as Unicode has it, in UTF-8, beyond ASCII's (blank, tab, line
// feed, carriage return, vertical tab, form feed): what a row copied from a
// document or typed with a Japanese input method may hold between its digits.
constexpr std::string_view WIDE_WHITE_SPACE[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80", // U+3000 last
};

// The character at the front of `typed` as a plain one: '0' to '9', ' ' for
// any white space, or any other byte as it is; and how many bytes it took.
struct Character {
    char plain;
    std::size_t length;
};

Character front(std::string_view typed) {
    if (typed.starts_with(FULL_WIDTH_DIGIT) && typed.size() >= 3) {
        const auto last = static_cast<unsigned char>(typed[2]);
        if (last >= 0x90 && last <= 0x99) return {static_cast<char>('0' + (last - 0x90)), 3};
    }
    for (const std::string_view space : WIDE_WHITE_SPACE)
        if (typed.starts_with(space)) return {' ', space.size()};
    const char c = typed.front();
    const bool asciiSpace = c == ' ' || (c >= '\t' && c <= '\r');
    return {asciiSpace ? ' ' : c, 1};
}

} // namespace

TypedRow typedRow(std::string_view typed) {
    TypedRow row;
    std::size_t digits = 0;
    while (!typed.empty()) {
        const Character c = front(typed);
        typed.remove_prefix(c.length);
        if (c.plain == ' ') continue;
        if (c.plain < '0' || c.plain > '9') return {{}, RowMistake::NotADigitOrBlank};
        // Digits past the ninth are counted, not kept, so that ten digits are
        // refused rather than cut to nine.
        if (++digits <= 9) row.board[digits] = static_cast<std::int16_t>(c.plain - '0');
    }
    if (digits != 9) return {{}, RowMistake::WrongDigitCount};
    return row;
}

} // namespace torvelo
