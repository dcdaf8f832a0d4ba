// What a key does, wherever the focus is, and where the focus goes. A key on
// its way to any control of the window passes through Keys::act first: the one
// place to read what F1 to F5, F6, F7, the Menu key, Shift+F10, Ctrl+C,
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y do.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace torvelo {

// What the keys act on.
struct KeyTargets {
    QWidget* window = nullptr;
    // Operation n's button at n - 1.
    std::array<QPushButton*, 5> operationButtons{};
    // Opens the menu of the widget that has the focus, as a right click would.
    std::function<void(QWidget* focused)> openMenu;
    // Ctrl+C, while the window itself has the focus.
    std::function<void()> interrupt;
    // F6: 次の一手.
    std::function<void()> giveHint;
    // Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y. Not in the count box, whose own text
    // they undo and redo.
    QWidget* countBox = nullptr;
    std::function<void()> undo;
    std::function<void()> redo;
    // F7: the row, the count and the operations, told again.
    std::function<void()> tellStatus;
    // An operation's key held down: what its repeats do is told once, when it
    // is let go.
    std::function<void()> holdSpeech;
    std::function<void()> releaseSpeech;
};

class Keys final : public QObject {
    Q_OBJECT
  public:
    // Watches the window itself: its own keys, its activation, and the clicks
    // on its free area and on its labels.
    Keys(KeyTargets targets, QObject* parent);

    // A control whose keys pass through act() before it sees them.
    void watch(QWidget* control);

    // A box of the game's that lets it go on has closed: the focus goes back
    // to what had it before (a control, or the window itself), there and then
    // and at the window manager's activation of the window that follows.
    void focusAfterBox(QWidget* hadFocus);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether the key, on its way to `to`, did something here; if so the
    // control never sees it.
    bool act(QWidget* to, QKeyEvent* key);
    bool pressOperation(QKeyEvent* key);
    void endHold();
    void focusWindowOnActivation();

    KeyTargets targets_;
    QElapsedTimer controlPressed_; // the last mouse press on a control
    QPointer<QWidget> focusAfterBox_;
    QElapsedTimer boxClosed_;
    bool holding_ = false;
    QTimer holdEnds_; // after the release, or a pause in the repeats
};

} // namespace torvelo
