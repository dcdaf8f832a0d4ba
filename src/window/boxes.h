// The game's message boxes: those it ends with (interrupted, a fatal error, a
// window that could not be built) and the 最短手順 box.
#pragma once

#include "window/window_not_opened.h"

#include <QString>

class QWidget;

namespace torvelo {

// Keeps a top-level box (a QDialog or a QMessageBox whose parent is the game's
// window, or none) over the game's window, where the player is looking,
// whatever the window manager would choose: its frame centred on the game's
// frame, within the screen (where the window could not be opened, over the
// place it opens at). A box keeps its size too: a maximise is left at once.
// Call it once, before the box is shown; the box owns what it sets up.
void centreOverGame(QWidget* box);

// The program file's name without its extension, followed by ".EXE": the title
// of every box the game shows.
QString boxTitle();

// Each shows a modal warning box and returns once the player dismisses it,
// with any key or the box's button.
void showInterruptedBox(QWidget* parent);
void showFatalErrorBox(QWidget* parent, int code);
void showNotEnoughMemoryBox(QWidget* parent);
void showWindowNotOpenedBox(WindowNotOpened::Reason reason);

// The box "最短手順" with that text, modal over the game's window; returns once
// the player closes it.
void showShortestWayBox(QWidget* parent, const QString& text);

} // namespace torvelo
