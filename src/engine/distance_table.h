// What the shortest way's table holds, for the tests and the benchmark to read;
// the game itself asks only shortestWay (engine/shortest.h).
#pragma once

#include "engine/board.h"

#include <functional>

namespace torvelo {

// Every row the table holds, each once, with its distance from the ordered row.
void forEachTabledRow(const std::function<void(const Board& row, int distance)>& visit);

} // namespace torvelo
