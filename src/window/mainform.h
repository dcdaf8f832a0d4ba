// MAINFORM: the game's one window, its 22 controls, its event handlers and the
// queue through which the player's input reaches them. What its keys do, its
// menus and its place and size are rooms of their own (keys.h, menus.h,
// placement.h), which it makes and hands what they act on.
#pragma once

#include "engine/controls.h"
#include "window/event_queue.h"
#include "window/layout.h"
#include "window/surface.h"
#include "window/window_not_opened.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

class QLabel;

namespace torvelo {

class DigitEdit;
class Game;
class GameButton;
class Hint;
class Keys;
class Menus;
class Placement;
class ScreenReader;
namespace testing {
struct WindowProbe;
}

class MAINFORM final : public QWidget, public Controls {
    Q_OBJECT
  public:
    using Handler = void (MAINFORM::*)();
    static constexpr std::size_t EVENT_QUEUE_SIZE = 64;

    // Builds the window hidden, placed and sized; throws WindowNotOpened.
    MAINFORM();
    ~MAINFORM() override;

    // Builds the window, shows it and paints it once: the window as the game
    // starts with it. Throws WindowNotOpened.
    static std::unique_ptr<MAINFORM> open();

    // The game whose state the handlers change; it is made after the window,
    // since it writes into the window's controls.
    void connectGame(Game& game);

    // Controls
    void setText(std::string_view name, const Text& text) override;
    const Text& text(std::string_view name) const override;
    void beep() override;
    // The move counter shown in inverse colours for a moment: the alert where
    // the platform has no sound.
    void visualBell();
    void keepResponsive() override;

    // Runs the handler of the oldest waiting event, first waiting for one if
    // there is none; exactly one handler per call.
    void WAIT_EVENT() override;

    // Draws the operation diagram onto the drawing surface and the screen.
    void DRAW_DIAGRAM() override;

    void BUTTON1_ON();
    void BUTTON2_ON();
    void BUTTON3_ON();
    void BUTTON4_ON();
    void BUTTON5_ON();
    void BUTTON6_ON();
    void BUTTON7_ON();
    void BUTTON8_ON();
    void EDIT1_CHANGE();

    // Undo and redo, from the keys and the menus: queued like a press, and
    // handled in their turn by the game.
    void askUndo();
    void askRedo();

    // What a screen reader is told: MAIN tells it each event once the engine
    // has handled it.
    ScreenReader& screenReader() { return *screenReader_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The window's tests read the queue and the surface through it
    // (tests/support/window_probe.h).
    friend struct testing::WindowProbe;

    // What the window keeps for each of its controls: the layout entry, the
    // widget built from it, and the text the game set.
    struct Member {
        const ControlSpec* spec = nullptr;
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        GameButton* button = nullptr;
        DigitEdit* edit = nullptr;
        Text text;                  // exactly what was set, or what the edit box holds
        std::size_t shownBytes = 0; // at most this much of text can be visible; 0 for a
                                    // label not yet measured
    };

    Member* find(std::string_view name);
    const Member* find(std::string_view name) const;
    void build(Member& member, const ControlSpec& spec);
    void display(Member& member);
    std::size_t visibleBytes(Member& member);
    void enqueue(Handler handler);
    // The handlers of the two requests: they tell the main loop, as a
    // button's handler does.
    void undoAsked();
    void redoAsked();
    void endIfAsked() const;
    // F7 and its menu entry: the row, the count and the operations, told again.
    void tellStatus();
    // The end of a held key: its moves told as one, once they are all made.
    void letSpeechGo();
    Game& game();

    std::array<Member, CONTROL_COUNT> members_;
    FixedQueue<Handler, EVENT_QUEUE_SIZE> EVENT_QUEUE;
    Game* game_ = nullptr;
    Surface surface_;
    QStringList textLayer_; // the window font's 80 x 26 grid, blank in this game
    Placement* placement_ = nullptr;
    Keys* keys_ = nullptr;
    Menus* menus_ = nullptr;
    Hint* hint_ = nullptr;
    ScreenReader* screenReader_ = nullptr;
    bool closed_ = false;
    bool interrupted_ = false;
    bool settingEdit_ = false;
};

} // namespace torvelo
