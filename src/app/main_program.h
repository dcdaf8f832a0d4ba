// MAIN: the main program, from opening the window to the game's end.
#pragma once

#include <functional>
#include <memory>

namespace torvelo {

class Game;
class MAINFORM;

// Opens the game's window as the game starts with it: MAINFORM::open, or a
// stand-in for a test. Throws WindowNotOpened.
using WindowOpener = std::function<std::unique_ptr<MAINFORM>()>;

// The game's window as the player gets it: the session's end watched, the
// window opened, and the icon theme's icon on it where the desktop has one.
std::unique_ptr<MAINFORM> openGameWindow();

// MAIN's start-up sequence (Game::startUp), then the first problem told to a
// screen reader.
void startGame(Game& game, MAINFORM& form);

// One turn of MAIN's loop: the engine's turn (the oldest event's handler, the
// routine for its event, the solved check), then what changed told to a screen
// reader. The window's tests play the game by these two as MAIN does.
void playTurn(Game& game, MAINFORM& form);

// Opens the window, runs the start-up sequence and the main loop, shows the
// box the game's ending calls for and returns the exit status: 0 for a close
// or an interruption, 1 for a fatal error, memory running out, or a window
// that could not be opened. Needs the application object.
int MAIN(const WindowOpener& openWindow);

} // namespace torvelo
