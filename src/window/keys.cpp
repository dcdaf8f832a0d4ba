#include "window/keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

namespace torvelo {

namespace {

Qt::KeyboardModifiers modifiersOf(const QKeyEvent* key) {
    return key->modifiers() & ~Qt::KeypadModifier;
}

// The Menu key and Shift+F10 open the menu of whatever has the focus, so that
// a player without a mouse reaches it.
bool opensMenu(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// F6, beside the operations' keys, asks which of them to press next. No
// desktop, window manager or Qt widget gives plain F6 a meaning here; a
// Japanese input method's F6 (to hiragana) acts only while it composes, and
// nothing in this window composes.
bool asksForHint(const QKeyEvent* key) {
    return key->key() == Qt::Key_F6 && modifiersOf(key) == Qt::NoModifier;
}

// Ctrl+Z takes a step back, Ctrl+Shift+Z and Ctrl+Y make it again, as in
// every editor and puzzle game of the desktop.
bool undoes(const QKeyEvent* key) {
    return key->key() == Qt::Key_Z && modifiersOf(key) == Qt::ControlModifier;
}

bool redoes(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    return (key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
}

// F7, beside F6, tells the row, the count and the operations again: a player
// who listens cannot glance back at them. Like F6 it has no meaning for the
// desktop or for Qt.
bool asksForStatus(const QKeyEvent* key) {
    return key->key() == Qt::Key_F7 && modifiersOf(key) == Qt::NoModifier;
}

// The repeats of a held key come every 40 ms or so, but late when the machine
// is busy (Qt waits for a screen reader's answer to each); a pause this long
// means the key is up, though its release was lost (the focus went
// elsewhere).
constexpr int REPEATS_PAUSED_MS = 1500;

// After a held key's release, the moment before its row is told. A screen
// reader echoes each of the repeats, and on a busy machine its echoes lag
// behind the keys: each would cut the row short.
constexpr int ECHOES_DONE_MS = 800;

bool interrupts(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    return key->key() == Qt::Key_C && (modifiers & Qt::ControlModifier) &&
           !(modifiers & (Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

Keys::Keys(KeyTargets targets, QObject* parent) : QObject(parent), targets_(std::move(targets)) {
    targets_.window->installEventFilter(this);
    holdEnds_.setSingleShot(true);
    connect(&holdEnds_, &QTimer::timeout, this, &Keys::endHold);
}

void Keys::watch(QWidget* control) {
    control->installEventFilter(this);
}

bool Keys::act(QWidget* to, QKeyEvent* key) {
    if (pressOperation(key)) return true;
    if (asksForHint(key)) {
        // Once a press, however long the key is held.
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat()) targets_.giveHint();
        return true;
    }
    if (asksForStatus(key)) {
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat()) targets_.tellStatus();
        return true;
    }
    // A key that the focused control passes on reaches the window too; only
    // the widget that has the focus opens its menu or interrupts.
    if (key->type() != QEvent::KeyPress || !to->hasFocus()) return false;
    if (opensMenu(key)) {
        targets_.openMenu(to);
        return true;
    }
    // Each press, the key's repeat included, is one step back or forward.
    if (to != targets_.countBox && undoes(key)) {
        targets_.undo();
        return true;
    }
    if (to != targets_.countBox && redoes(key)) {
        targets_.redo();
        return true;
    }
    // Ctrl+C interrupts only while the window itself has the focus; a control
    // that passes the key on (a button) does not count.
    if (to == targets_.window && interrupts(key)) {
        targets_.interrupt();
        return true;
    }
    return false;
}

// The buttons are labelled Ｆ１ to Ｆ５, so the keys press them from whichever
// control has the focus. Plain F1 to F5 only: with a modifier the key is the
// desktop's (Alt+F4).
bool Keys::pressOperation(QKeyEvent* key) {
    const int code = key->key();
    if (modifiersOf(key) != Qt::NoModifier || code < Qt::Key_F1 || code > Qt::Key_F5) return false;
    QPushButton* button = targets_.operationButtons[static_cast<std::size_t>(code - Qt::Key_F1)];
    if (key->type() == QEvent::KeyPress) {
        // A held key's moves are told as one, when it is let go: each told
        // on its own would cut the one before, and the last is what counts.
        // Qt marks a repeat by the release and press that come together; on
        // a busy machine they come apart, and the repeat looks like a new
        // press just after a release: one within the moment a hold takes to
        // end holds on.
        if (key->isAutoRepeat() || holding_) {
            if (!holding_ && targets_.holdSpeech) targets_.holdSpeech();
            holding_ = true;
            holdEnds_.start(REPEATS_PAUSED_MS);
        }
        // A click queues the event just as the mouse's does; each press the
        // platform's key repeat sends is one more.
        button->click();
        button->setDown(true); // shown pressed while the key is held
    } else if (!key->isAutoRepeat()) {
        button->setDown(false);
        if (holding_) holdEnds_.start(ECHOES_DONE_MS);
    }
    return true;
}

// The moves the repeats queued are made by the time the sentence is told:
// the window tells it once the game waits again.
void Keys::endHold() {
    holding_ = false;
    if (targets_.releaseSpeech) targets_.releaseSpeech();
}

bool Keys::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return act(widget, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        if (widget != targets_.window) {
            controlPressed_.start();
        } else if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A left click on the free area, or on a label, which passes its
            // clicks on: no control keeps the focus.
            targets_.window->setFocus(Qt::MouseFocusReason);
        }
        return false;
    case QEvent::ActivationChange:
        if (widget == targets_.window) focusWindowOnActivation();
        return false;
    default:
        return false;
    }
}

void Keys::focusAfterBox(QWidget* hadFocus) {
    if (!hadFocus) return;
    focusAfterBox_ = hadFocus;
    boxClosed_.start();
    hadFocus->setFocus(Qt::OtherFocusReason);
}

// Qt would hand the focus back to the control that last had it; the window
// takes it itself. But when a click on a control is what activated the window,
// the control keeps the focus it took: X11 may deliver the press before the
// activation. And a box of the game's gives the focus back to what had it, so
// that a player who listens finds himself where he was, not on the window.
void Keys::focusWindowOnActivation() {
    constexpr qint64 SAME_CLICK_MS = 500;
    // The window manager activates the window again within a moment of the
    // box's going; a later activation is the player's, by the desktop.
    constexpr qint64 BOX_GONE_MS = 1000;
    QWidget* window = targets_.window;
    if (!window->isActiveWindow() ||
        (controlPressed_.isValid() && controlPressed_.elapsed() < SAME_CLICK_MS))
        return;
    if (focusAfterBox_ && boxClosed_.isValid() && boxClosed_.elapsed() < BOX_GONE_MS)
        focusAfterBox_->setFocus(Qt::ActiveWindowFocusReason);
    else
        window->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace torvelo
