// The window as the engine sees it: its controls by name, and the ways it can
// end the game.
#pragma once

#include "text/text.h"

#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvelo {

// The window's 22 controls in creation order, which is also the keyboard focus
// order. The window's layout, the tests' stand-in and the benchmark's bare
// window take their names from here.
inline constexpr std::size_t CONTROL_COUNT = 22;
inline constexpr std::array<std::string_view, CONTROL_COUNT> CONTROL_NAMES = {
    "TEXT1",   "TEXT2",   "BUTTON1", "BUTTON2", "BUTTON3", "BUTTON4", "BUTTON5", "BUTTON6",
    "BUTTON7", "EDIT1",   "TEXT11",  "TEXT12",  "TEXT13",  "TEXT14",  "TEXT15",  "TEXT16",
    "TEXT17",  "BUTTON8", "TEXT18",  "TEXT3",   "TEXT4",   "TEXT5"};

// The controls the engine writes and reads, named for what they show. Each
// value is the layout's own name, so the control's place is one grep away.
namespace control {
// The history, oldest first; the last row is the current arrangement.
inline constexpr std::array<std::string_view, 5> HISTORY_ROWS = {"TEXT11", "TEXT12", "TEXT13",
                                                                 "TEXT14", "TEXT15"};
inline constexpr std::string_view CURRENT_ROW = HISTORY_ROWS.back();
inline constexpr std::string_view MOVE_COUNTER = "TEXT17";
inline constexpr std::string_view OPERATION_ORDER = "TEXT4";
inline constexpr std::string_view ANSWER = "TEXT5";
inline constexpr std::string_view COUNT_BOX = "EDIT1";
} // namespace control

// The player closed the window, or interrupted with Ctrl+C: the game ends
// with status 0. Thrown by our own code once Qt has returned, never from
// inside a Qt callback.
class GameEnded : public std::exception {
  public:
    enum class Reason { Closed, Interrupted };

    explicit GameEnded(Reason reason) noexcept : reason_(reason) {}
    Reason reason() const noexcept { return reason_; }
    const char* what() const noexcept override {
        return reason_ == Reason::Interrupted ? "interrupted" : "closed";
    }

  private:
    Reason reason_;
};

// A control name that the layout does not have: a mistake in the program,
// from the real window and from a test's stand-in alike.
class UnknownControl : public std::logic_error {
  public:
    explicit UnknownControl(const std::string& name)
        : std::logic_error("no control named " + name) {}
};

class Controls {
  public:
    virtual ~Controls() = default;

    // Control names ("TEXT15", "edit1") are compared without regard to case;
    // a name the layout does not have throws UnknownControl. Setting a text
    // replaces it whole; reading gives back exactly the bytes set, however
    // long, whatever the window can show of them. Setting the count box's text
    // raises its change event, as typing does.
    virtual void setText(std::string_view name, const Text& text) = 0;
    virtual const Text& text(std::string_view name) const = 0;

    // The default alert sound, once, without waiting.
    virtual void beep() = 0;

    // Process pending window messages now, so that the window repaints, queues
    // input and can be closed during long work. May end the game by throwing
    // GameEnded; the engine holds nothing that needs cleaning up when it does.
    virtual void keepResponsive() = 0;

    // Draws the operation diagram on the window, once, at start.
    virtual void DRAW_DIAGRAM() = 0;

    // Runs the handler of the oldest waiting event, first waiting for one if
    // there is none: exactly one handler per call. May end the game by throwing
    // GameEnded.
    virtual void WAIT_EVENT() = 0;
};

} // namespace torvelo
