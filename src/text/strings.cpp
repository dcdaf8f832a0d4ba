#include "text/seed_rules.h"
#include "text/text.h"

#include <cstdio>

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
    return Text(n >= size ? t : t.substr(static_cast<std::size_t>(size - n)));
}

Text MID_TEXT(std::string_view t, std::int64_t p, std::int64_t n) {
    if (p < 1) throw FatalError(FatalError::IllegalArgument);
    requireCount(n);
    const auto size = static_cast<std::int64_t>(t.size());
    if (p > size) return Text();
    return Text(t.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n)));
}

Text CHAR_TEXT(std::int64_t c) {
    if (c < 0 || c > 255) throw FatalError(FatalError::IllegalArgument);
    return Text(1, static_cast<char>(static_cast<unsigned char>(c)));
}

Text TIME_TEXT(int hours, int minutes, int seconds) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(hours),
                                static_cast<unsigned>(minutes), static_cast<unsigned>(seconds));
    return Text(buf, static_cast<std::size_t>(n));
}

} // namespace torvelo
