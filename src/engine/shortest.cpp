#include "engine/shortest.h"

#include "engine/distance_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace torvelo {

namespace {

// Cells 1 to 4 of a row hold one of 9 * 8 * 7 * 6 prefixes, and cells 5 to 9
// the five digits left in one of 5! / 2 orders: the other half of the orders
// would make the row odd.
constexpr std::uint32_t PREFIXES = 3024;
constexpr std::uint32_t SUFFIXES = 60;
constexpr std::uint32_t EVEN_ROWS = PREFIXES * SUFFIXES; // 9! / 2 = 181,440
constexpr std::uint8_t UNREACHED = 0xFF;

std::atomic<bool> tableBuilt{false};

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

// Every even row's distance from the ordered row, by its place: its rank among
// the even rows in dictionary order, 0 for the ordered row. That rank is the
// Lehmer code of cells 1 to 7 (for each cell, how many smaller digits stand to
// its right) read in the mixed radix 9, 8, ..., 3; the last two cells add
// nothing, as they hold the two digits left over in the one order that keeps
// the row even.
//
// The build ranks every row five times, so ranking is its inner loop. The code
// of cells 1 to 4 depends on those four digits alone and is looked up; only
// cells 5 to 7 are counted. Going back from a place to its row is looked up
// the same way. The look-ups take some 50 KB beside the 181,440 bytes of the
// distances, and like them exist only once a question has been asked.
class DistanceTable {
  public:
    DistanceTable();

    std::uint32_t placeOf(const Board& row) const {
        const std::size_t prefix = ((row[1] * 10u + row[2]) * 10u + row[3]) * 10u + row[4];
        // Written out: GCC keeps these as loops, and the build takes a quarter
        // longer.
        const int c5 =
            (row[6] < row[5]) + (row[7] < row[5]) + (row[8] < row[5]) + (row[9] < row[5]);
        const int c6 = (row[7] < row[6]) + (row[8] < row[6]) + (row[9] < row[6]);
        const int c7 = (row[8] < row[7]) + (row[9] < row[7]);
        const auto suffix = static_cast<std::uint32_t>(c5 * 12 + c6 * 3 + c7);
        return prefixNumbers_[prefix] * SUFFIXES + suffix;
    }

    Board rowAt(std::uint32_t place) const {
        const Prefix& prefix = prefixes_[place / SUFFIXES];
        const std::array<std::uint8_t, 5>& order = suffixOrders_[prefix.odd][place % SUFFIXES];
        Board row{};
        for (std::size_t i = 0; i < 4; ++i)
            row[1 + i] = prefix.digits[i];
        for (std::size_t i = 0; i < 5; ++i)
            row[5 + i] = prefix.rest[order[i]];
        return row;
    }

    int distance(std::uint32_t place) const { return distances_[place]; }
    const std::vector<std::uint8_t>& distances() const { return distances_; }

  private:
    struct Prefix {
        std::array<std::uint8_t, 4> digits; // cells 1 to 4
        std::array<std::uint8_t, 5> rest;   // the other five digits, smallest first
        bool odd;                           // whether the Lehmer code of cells 1 to 4 sums odd
    };

    void numberPrefixes();
    void orderSuffixes();
    void search();

    // By cells 1 to 4 read as a four-digit number.
    std::vector<std::uint16_t> prefixNumbers_;
    std::vector<Prefix> prefixes_;
    // For a prefix whose code sums even or odd, and a suffix number: which of
    // the five digits left, counted from the smallest, stands in cells 5 to 9.
    std::array<std::array<std::array<std::uint8_t, 5>, SUFFIXES>, 2> suffixOrders_{};
    std::vector<std::uint8_t> distances_;
};

DistanceTable::DistanceTable()
    : prefixNumbers_(10000), prefixes_(PREFIXES), distances_(EVEN_ROWS, UNREACHED) {
    numberPrefixes();
    orderSuffixes();
    search();
    tableBuilt.store(true);
}

// Counted in dictionary order, each prefix gets as its number the Lehmer code
// of its four cells in the mixed radix 9, 8, 7, 6.
void DistanceTable::numberPrefixes() {
    std::uint16_t number = 0;
    std::array<std::uint8_t, 4> d{};
    for (d[0] = 1; d[0] <= 9; ++d[0]) {
        for (d[1] = 1; d[1] <= 9; ++d[1]) {
            for (d[2] = 1; d[2] <= 9; ++d[2]) {
                for (d[3] = 1; d[3] <= 9; ++d[3]) {
                    unsigned used = 0;
                    unsigned code = 0;
                    for (const std::uint8_t digit : d) {
                        code += digit - 1u -
                                static_cast<unsigned>(std::popcount(used & ((1u << digit) - 1)));
                        used |= 1u << digit;
                    }
                    if (std::popcount(used) != 4) continue; // a digit twice
                    Prefix& prefix = prefixes_[number];
                    prefix.digits = d;
                    for (std::uint8_t digit = 1, k = 0; digit <= 9; ++digit) {
                        if ((used & (1u << digit)) == 0) prefix.rest[k++] = digit;
                    }
                    prefix.odd = code % 2 != 0;
                    prefixNumbers_[((d[0] * 10u + d[1]) * 10u + d[2]) * 10u + d[3]] = number++;
                }
            }
        }
    }
}

// A suffix's number is the Lehmer code of cells 5 to 7 in the radix 5, 4, 3;
// cells 8 and 9 take the two digits left, in the order that makes the whole
// code sum even.
void DistanceTable::orderSuffixes() {
    for (std::size_t odd = 0; odd < 2; ++odd) {
        for (std::uint32_t suffix = 0; suffix < SUFFIXES; ++suffix) {
            const std::array<unsigned, 3> code{suffix / 12, suffix / 3 % 4, suffix % 3};
            std::array<std::uint8_t, 5> left{0, 1, 2, 3, 4};
            std::array<std::uint8_t, 5>& order = suffixOrders_[odd][suffix];
            unsigned sum = static_cast<unsigned>(odd);
            for (std::size_t i = 0; i < 3; ++i) {
                order[i] = left[code[i]];
                std::copy(left.begin() + code[i] + 1, left.end(), left.begin() + code[i]);
                sum += code[i];
            }
            const bool exchanged = sum % 2 != 0; // the last two out of order, one more inversion
            order[3] = exchanged ? left[1] : left[0];
            order[4] = exchanged ? left[0] : left[1];
        }
    }
}

// Breadth first from the ordered row, a distance at a time: the rows at one
// distance are found by their mark in the table itself, so the search needs
// no queue. Every operation is its own inverse, so the distance from the
// ordered row to a row is the distance back.
void DistanceTable::search() {
    distances_[0] = 0;
    std::size_t found = 1;
    for (std::uint8_t distance = 0; found > 0; ++distance) {
        found = 0;
        const auto next = static_cast<std::uint8_t>(distance + 1);
        for (std::uint32_t place = 0; place < EVEN_ROWS; ++place) {
            if (distances_[place] != distance) continue;
            const Board row = rowAt(place);
            // Unrolled, each operation's cells are constants and the row stays
            // in registers: the build takes half the time. Clang honours
            // GCC's spelling.
#pragma GCC unroll 5
            for (int op = 1; op <= 5; ++op) {
                Board neighbour = row;
                applyOperation(neighbour, op);
                // Marked without a branch: whether a neighbour is new is a coin
                // toss halfway through, and a mispredicted branch costs more
                // than the store.
                std::uint8_t& mark = distances_[placeOf(neighbour)];
                found += mark == UNREACHED ? 1 : 0;
                mark = std::min(mark, next);
            }
        }
    }
}

// Built on the first question, never at start-up; C++ makes the first call
// build it once even if two threads ask together.
const DistanceTable& distanceTable() {
    static const DistanceTable table;
    return table;
}

} // namespace

ShortestWay shortestWay(const Board& board) {
    if (!isPermutation(board)) return {{}, Refusal::NotAPermutation};
    // An odd row would be read as the even row with its last two cells
    // exchanged, and answered wrongly.
    if (!isEven(board)) return {{}, Refusal::Unreachable};

    const DistanceTable& table = distanceTable();
    Board row = board;
    int distance = table.distance(table.placeOf(row));
    ShortestWay way;
    way.operations.reserve(static_cast<std::size_t>(distance));
    // At every step some operation is one nearer; the lowest-numbered one at
    // each step gives the first of the shortest ways in dictionary order.
    while (distance > 0) {
        int op = 1;
        for (; op <= 5; ++op) {
            Board next = row;
            applyOperation(next, op);
            if (table.distance(table.placeOf(next)) == distance - 1) {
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

DistanceTableFacts distanceTableFacts() {
    DistanceTableFacts facts;
    for (const std::uint8_t distance : distanceTable().distances()) {
        if (distance == UNREACHED) continue;
        ++facts.rows;
        if (distance > facts.greatestDistance) facts.greatestDistance = distance;
    }
    return facts;
}

void forEachTabledRow(const std::function<void(const Board& row, int distance)>& visit) {
    const DistanceTable& table = distanceTable();
    for (std::uint32_t place = 0; place < EVEN_ROWS; ++place) {
        if (table.distance(place) != UNREACHED) visit(table.rowAt(place), table.distance(place));
    }
}

bool distanceTableBuilt() {
    return tableBuilt.load();
}

} // namespace torvelo
