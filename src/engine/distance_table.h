// What the shortest way's table holds, for the tests and the benchmark to read;
// the game itself asks only shortestWay (engine/shortest.h).
#pragma once

#include "engine/board.h"

#include <cstddef>
#include <functional>

namespace torvelo {

// The first two build the table if nobody has asked yet; distanceTableBuilt
// never does.
struct DistanceTableFacts {
    std::size_t rows = 0; // the rows the search reached
    int greatestDistance = 0;
};
DistanceTableFacts distanceTableFacts();
void forEachTabledRow(const std::function<void(const Board& row, int distance)>& visit);
bool distanceTableBuilt();

} // namespace torvelo
