// The shortest way home: for any row, the fewest operations that put it back
// in order, and which. 解答 replays the scramble reversed, a thousand steps
// after a count of 1000, though no row is more than 16 operations away.
//
// Each operation exchanges two pairs of cells, so it is an even permutation
// and its own inverse: the five of them reach exactly the even arrangements of
// the nine digits, and a way from the ordered row to a row, read backwards, is
// a way back. A table of every reachable row's distance answers at once; it is
// made when the game is built and kept in the program's read-only data, four
// bits a row (90,720 bytes), so the first question pays for no search and a
// game that never asks for no memory of its own.
#pragma once

#include "engine/board.h"
#include "text/text.h"

namespace torvelo {

// Why a row gets no shortest way.
enum class Refusal {
    None,
    // Not the digits 1 to 9 once each: a digit repeated, missing or out of range.
    NotAPermutation,
    // An odd arrangement: no sequence of operations reaches it, nor leaves it
    // for the ordered row.
    Unreachable,
};

struct ShortestWay {
    // Operation digits '1' to '5', applied from left to right as 解答's are;
    // empty for the ordered row and for a refused one. Of all the shortest
    // sequences it is the first in dictionary order, so that the same row
    // always gets the same answer.
    Text operations;
    Refusal refusal = Refusal::None;
};

// The shortest way from cells 1 to 9 of a board to 1 2 3 4 5 6 7 8 9.
ShortestWay shortestWay(const Board& board);

} // namespace torvelo
