// The row that `--shortest` is given, read as the player typed it.
#pragma once

#include "engine/board.h"

#include <string_view>

namespace torvelo {

// Why a typed row is no row.
enum class RowMistake {
    None,
    // Fewer or more than nine digits.
    WrongDigitCount,
    // A character that is neither a digit nor a blank: a letter, a comma.
    NotADigitOrBlank,
};

struct TypedRow {
    Board board{};
    RowMistake mistake = RowMistake::None;
};

// Nine digits, with or without blanks around them, "321576498" or
// "3 2 1 5 7 6 4 9 8", in UTF-8. The full-width digits and the ideographic
// space that a Japanese input method types count as the digits and the blank
// they stand for. Each digit becomes a cell as it is, 0 too: whether the
// digits make a row that has a way home is shortestWay's to say, so that each
// mistake has one reason only.
TypedRow typedRow(std::string_view typed);

} // namespace torvelo
