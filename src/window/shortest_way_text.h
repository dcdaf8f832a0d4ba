// What the box of the menu entry "最短手順(&S)" says.
#pragma once

#include "engine/board.h"

#include <QString>
#include <cstddef>

namespace torvelo {

// For the row on the board, the fewest operations that put it in order and
// which, as the numbers of Ｆ１ to Ｆ５; for the problem as it was made, its
// fewest beside the length of 解答's answer. Both rows are ones the game made,
// so each has a way home.
QString shortestWayText(const Board& board, const Board& start, std::size_t answerLength);

} // namespace torvelo
