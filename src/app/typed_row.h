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
    // A character that is neither a digit nor white space: a letter, a comma.
    NotADigitOrBlank,
};

struct TypedRow {
    Board board{};
    RowMistake mistake = RowMistake::None;
};

// Nine digits, with or without white space around them, "321576498" or
// "3 2 1 5 7 6 4 9 8", in UTF-8: blanks, tabs, line breaks and the rest of
// Unicode's white space, the ideographic space that a Japanese input method
// types among them. Full-width digits count as the digits they stand for.
// Each digit becomes a cell as it is, 0 too: whether the
// digits make a row that has a way home is shortestWay's to say, so that each
// mistake has one reason only.
TypedRow typedRow(std::string_view typed);

} // namespace torvelo
