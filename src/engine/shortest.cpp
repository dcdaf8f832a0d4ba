#include "engine/shortest.h"

#include "distance_table_data.h"
#include "engine/distance_table.h"
#include "engine/row_place.h"

#include <stdexcept>

namespace torvelo {

namespace {

bool isPermutation(const Board& row) {
    unsigned seen = 0;
    for (std::size_t i = 1; i <= 9; ++i) {
        if (row[i] < 1 || row[i] > 9) return false;
        seen |= 1u << row[i];
    }
    return seen == 0x3FEu; // digits 1 to 9, each once
}

bool isEven(const Board& row) {
    int inversions = 0;
    for (std::size_t i = 1; i <= 9; ++i) {
        for (std::size_t j = i + 1; j <= 9; ++j)
            inversions += row[i] > row[j] ? 1 : 0;
    }
    return inversions % 2 == 0;
}

// The distance of the row at a place, modulo 16, as the table made when the
// game was built holds it (tools/distance_table.cpp).
int heldDistance(std::uint32_t place) {
    return (PACKED_DISTANCES[place / 2] >> (place % 2 * 4)) & 0xF;
}

// Only the farthest rows, 16 away, are held as 0 besides the ordered row.
static_assert(GREATEST_DISTANCE == 16);

int distanceAt(std::uint32_t place) {
    const int held = heldDistance(place);
    return held == 0 && place != 0 ? 16 : held;
}

} // namespace

ShortestWay shortestWay(const Board& board) {
    if (!isPermutation(board)) return {{}, Refusal::NotAPermutation};
    // An odd row would be read as the even row with its last two cells
    // exchanged, and answered wrongly.
    if (!isEven(board)) return {{}, Refusal::Unreachable};

    Board row = board;
    int distance = distanceAt(placeOf(row));
    ShortestWay way;
    way.operations.reserve(static_cast<std::size_t>(distance));
    // At every step some operation is one nearer; the lowest-numbered one at
    // each step gives the first of the shortest ways in dictionary order.
    while (distance > 0) {
        int op = 1;
        for (; op <= 5; ++op) {
            Board next = row;
            applyOperation(next, op);
            // Next to a row, distances differ by one at most: the one below
            // is the only one held as distance - 1 modulo 16.
            if (heldDistance(placeOf(next)) == (distance - 1) % 16) {
                row = next;
                break;
            }
        }
        if (op > 5) throw std::logic_error("the distance table does not descend");
        way.operations.push_back(static_cast<char>('0' + op));
        --distance;
    }
    return way;
}

void forEachTabledRow(const std::function<void(const Board& row, int distance)>& visit) {
    for (std::uint32_t place = 0; place < EVEN_ROWS; ++place)
        visit(rowAt(place), distanceAt(place));
}

} // namespace torvelo
