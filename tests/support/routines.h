// The engine's five operation routines by number, as a handler applies them.
#pragma once

#include "engine/game.h"

#include <stdexcept>
#include <string>

namespace torvelo::testing {

// Operation n (1 to 5) on the game's board, through its routine OP_Fn.
inline void applyRoutine(Game& game, int n) {
    switch (n) {
    case 1:
        return game.OP_F1();
    case 2:
        return game.OP_F2();
    case 3:
        return game.OP_F3();
    case 4:
        return game.OP_F4();
    case 5:
        return game.OP_F5();
    }
    throw std::logic_error("no operation " + std::to_string(n));
}

} // namespace torvelo::testing
