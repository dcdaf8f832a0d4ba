// The game's message boxes: those it ends with (interrupted, a fatal error, a
// window that could not be built) and the shortest way's answer.
#pragma once

#include "engine/board.h"
#include "text/errors.h"

#include <QString>
#include <cstddef>

class QWidget;

namespace torvelo {

// The program file's name without its extension, followed by ".EXE": the title
// of every box the game shows.
QString boxTitle();

// Each shows a modal warning box and returns once the player dismisses it,
// with any key or the box's button.
void showInterruptedBox(QWidget* parent);
void showFatalErrorBox(QWidget* parent, int code);
void showNotEnoughMemoryBox(QWidget* parent);
void showWindowNotOpenedBox(WindowNotOpened::Reason reason);

// What the box of the menu entry "最短手順(&S)" says: for the row on the board,
// the fewest operations that put it in order and which, as the numbers of Ｆ１
// to Ｆ５; for the problem as it was made, its fewest beside the length of
// 解答's answer. Both rows are ones the game made, so each has a way home.
QString shortestWayText(const Board& board, const Board& start, std::size_t answerLength);

// The box "最短手順" with that text, modal over the game's window; returns once
// the player closes it.
void showShortestWayBox(QWidget* parent, const QString& text);

} // namespace torvelo
