// Who the game is to the desktop: its name, its desktop entry and its icon, so
// that a dock or Alt+Tab shows the game's icon and name for its window.
#pragma once

namespace torvelo {

// The desktop entry's name, without ".desktop".
inline constexpr const char* DESKTOP_ENTRY = "org.torvelo.Torvelo";

// Names the running application after its desktop entry (WM_CLASS "torvelo",
// the entry's StartupWMClass) and gives every window the game's icon as built
// into the program: pixels ready to hand to the window manager.
void identifyTheGame();

// Gives every window the icon theme's icon of the game instead, where the
// desktop has one (the installed game puts its icon into the hicolor theme);
// elsewhere the built-in icon stays. Finding it reads the themes' indexes and
// drawing it loads Qt's SVG support, a few milliseconds that the game spends
// once its window is on the screen.
void useThemedIcon();

} // namespace torvelo
