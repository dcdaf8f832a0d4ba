/*
 * Builds blank runs, right-hand ends of texts and single-byte texts, counting bytes; a negative
 * count or a code outside 0..255 raises IllegalArgument.
 */
#include "text/text.h"

namespace torvelo {

namespace {
void requireCount(std::int64_t n) {
    if (n < 0) throw FatalError(FatalError::IllegalArgument);
}
} // namespace

Text BLANKS(std::int64_t n) {
    requireCount(n);
    return Text(static_cast<std::size_t>(n), ' ');
}

Text RIGHT_TEXT(std::string_view t, std::int64_t n) {
    requireCount(n);
    const auto size = static_cast<std::int64_t>(t.size());
    // A count at or past the size gives the whole text; RIGHT_TEXT("12:34:56", 2) takes from byte
    // 8 - 2 = 6, giving "56".
    return Text(n >= size ? t : t.substr(static_cast<std::size_t>(size - n)));
}

Text CHAR_TEXT(std::int64_t c) {
    if (c < 0 || c > 255) throw FatalError(FatalError::IllegalArgument);
    return Text(1, static_cast<char>(static_cast<unsigned char>(c)));
}

} // namespace torvelo
