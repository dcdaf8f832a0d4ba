// What the menu entries 最短手順 and 次の一手 say: the shortest way from the row
// on the board, whole or its first operation only. Both ask the same
// shortestWay, so that the two never disagree.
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

// The operation to press next on the shortest way from a row the game made,
// the first of those shortestWayText lists.
struct NextOperation {
    int number = 0; // 1 to 5; 0 for the ordered row
    // One short sentence of it, to be heard after the key:
    // 「次は F3 最短であと5手」, or, for the ordered row, that it is in order
    // already.
    QString sentence;
};
NextOperation nextOperation(const Board& board);

} // namespace torvelo
