// Makes the shortest way's table when the game is built: every even row's
// distance from the ordered row, found by a breadth-first search over the
// five operations, written as a C++ header of four bits a row that the game
// keeps in its read-only data (engine/shortest.cpp).
//
// Usage: distance_table OUTPUT
//
// Every operation is its own inverse, so the distance from the ordered row to
// a row is the distance back. A distance takes four bits as its remainder by
// 16: the farthest rows, 16 away, share the 0 of the ordered row, and no row
// next to one of them is the ordered row, so a way home never mistakes one
// for the other.
#include "engine/board.h"
#include "engine/row_place.h"

#include <cstdio>
#include <fstream>
#include <vector>

using namespace torvelo;

namespace {

constexpr std::uint8_t UNREACHED = 0xFF;

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: distance_table OUTPUT\n");
        return 2;
    }
    std::vector<std::uint8_t> distances(EVEN_ROWS, UNREACHED);
    std::vector<Board> queue;
    queue.reserve(EVEN_ROWS);
    queue.push_back(Board{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    distances[placeOf(queue.front())] = 0;
    int greatest = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int next = distances[placeOf(queue[head])] + 1;
        for (int op = 1; op <= 5; ++op) {
            Board neighbour = queue[head];
            applyOperation(neighbour, op);
            std::uint8_t& distance = distances[placeOf(neighbour)];
            if (distance != UNREACHED) continue;
            distance = static_cast<std::uint8_t>(next);
            greatest = next;
            queue.push_back(neighbour);
        }
    }
    // The game answers every even row and reads every distance in four bits.
    if (queue.size() != EVEN_ROWS || greatest > 16) {
        std::fprintf(stderr, "distance_table: %zu rows reached, the farthest %d away\n",
                     queue.size(), greatest);
        return 1;
    }

    std::ofstream out(argv[1]);
    out << "// Made by tools/distance_table.cpp when the game is built; not to be edited.\n"
           "// Row p's distance from the ordered row, modulo 16, is in the low four bits\n"
           "// of byte p / 2 for an even p and in the high four for an odd one.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
           "namespace torvelo {\n\n"
           "constexpr int GREATEST_DISTANCE = "
        << greatest << ";\n\nconstexpr std::array<std::uint8_t, " << EVEN_ROWS / 2
        << "> PACKED_DISTANCES{\n";
    for (std::uint32_t place = 0; place < EVEN_ROWS; place += 2) {
        const unsigned byte = (distances[place] & 0xFu) | (distances[place + 1] & 0xFu) << 4;
        out << byte << (place % 48 == 46 ? ",\n" : ",");
    }
    out << "};\n\n} // namespace torvelo\n";
    return out.good() ? 0 : 1;
}
