#include "app/typed_row.h"

#include <cstdint>

namespace torvelo {

namespace {

// The full-width digits ０ to ９ are U+FF10 to U+FF19, in UTF-8 EF BC 90 to
// EF BC 99; the ideographic space U+3000 is E3 80 80.
constexpr std::string_view FULL_WIDTH_DIGIT = "\xEF\xBC";
constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

// The character at the front of `typed` as a plain one: '0' to '9', ' ', or
// any other byte as it is; and how many bytes it took.
struct Character {
    char plain;
    std::size_t length;
};

Character front(std::string_view typed) {
    if (typed.starts_with(FULL_WIDTH_DIGIT) && typed.size() >= 3) {
        const auto last = static_cast<unsigned char>(typed[2]);
        if (last >= 0x90 && last <= 0x99) return {static_cast<char>('0' + (last - 0x90)), 3};
    }
    if (typed.starts_with(IDEOGRAPHIC_SPACE)) return {' ', IDEOGRAPHIC_SPACE.size()};
    return {typed.front(), 1};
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
