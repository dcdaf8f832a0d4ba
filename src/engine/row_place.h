// Where an even row stands in the shortest way's table: its rank among the
// 9! / 2 even rows in dictionary order, 0 for the ordered row. The table is
// made when the game is built (tools/distance_table.cpp) and read by the game
// (engine/shortest.cpp); both place rows by this header.
//
// The rank is the Lehmer code of cells 1 to 7 (for each cell, how many smaller
// digits stand to its right) read in the mixed radix 9, 8, ..., 3. The last two
// cells add nothing: they hold the two digits left over, in the one order that
// keeps the row even.
#pragma once

#include "engine/board.h"

#include <array>
#include <bit>
#include <cstdint>

namespace torvelo {

inline constexpr std::uint32_t EVEN_ROWS = 181440; // 9! / 2

// The rank of an even permutation of the digits 1 to 9 in cells 1 to 9.
constexpr std::uint32_t placeOf(const Board& row) {
    std::uint32_t place = 0;
    unsigned seen = 0; // the digits of the cells to the left, as bits
    for (std::size_t i = 1; i <= 7; ++i) {
        const auto digit = static_cast<unsigned>(row[i]);
        // The smaller digits to the right: all the smaller ones, but those
        // already seen on the left.
        const auto smaller =
            digit - 1 - static_cast<unsigned>(std::popcount(seen & ((1u << digit) - 1)));
        place = place * static_cast<std::uint32_t>(10 - i) + smaller;
        seen |= 1u << digit;
    }
    return place;
}

// The even row at a place: placeOf's inverse.
constexpr Board rowAt(std::uint32_t place) {
    std::array<unsigned, 7> code{};
    for (std::size_t i = 7; i-- > 0;) {
        const auto radix = static_cast<std::uint32_t>(9 - i);
        code[i] = place % radix;
        place /= radix;
    }
    Board row{};
    std::array<std::int16_t, 9> left{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::size_t count = left.size();
    unsigned inversions = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        row[1 + i] = left[code[i]];
        for (std::size_t j = code[i]; j + 1 < count; ++j)
            left[j] = left[j + 1];
        --count;
        inversions += code[i];
    }
    // The last two in order add no inversion; exchanged, one.
    const bool exchanged = inversions % 2 != 0;
    row[8] = exchanged ? left[1] : left[0];
    row[9] = exchanged ? left[0] : left[1];
    return row;
}

} // namespace torvelo
