#include "window/placement.h"

#include "window/layout.h"
#include "window/platform.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace torvelo {

namespace {

// A window manager's one act (a maximise, say) reaches the window as a few
// changes within milliseconds; the player's own moves are done once the window
// has kept still this long.
constexpr int CALM_MS = 400;

// How long a place must have been kept before a manager's change to count as
// the player's (see seen()).
constexpr int STILL_MS = 60;

// How far outside the frame the pointer may be for a move to be the player's
// drag: fluxbox ends a drag where the pointer's last motion but one took the
// frame, so a quick drag upwards leaves the pointer above the title bar.
constexpr int DRAG_SLACK = 64;

// Sizes put back without a state of the manager's: a tiling manager keeps the
// window in its tile whatever it asks, and is left to it after these.
constexpr int MOST_SIZE_ANSWERS = 3;
// States left without a calm moment between them: a manager that put the
// window back into its state at once, again and again, is left to it.
constexpr int MOST_STATE_ANSWERS = 8;
// Moves that make up for a manager that puts the frame beside where it was
// asked to (fluxbox, by its border's width).
constexpr int MOST_CORRECTIONS = 2;

constexpr Qt::WindowStates MANAGERS_STATES = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

Placement::Placement(QWidget* window) : QObject(window), window_(window) {
    window_->move(WINDOW_X, WINDOW_Y);
    window_->resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    // Qt 6.4's Wayland plugin bounds every size the compositor configures by
    // the window's maximum, a maximised or full-screen one too, and then
    // answers with a geometry that is not the configured one: a protocol
    // error, and the compositor (weston) cuts the game off. There the limit
    // is kept by putting the window back, as under a manager that resizes it
    // past its limit.
    if (!onWayland()) window_->setMaximumSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    calm_.setSingleShot(true);
    calm_.setInterval(CALM_MS);
    connect(&calm_, &QTimer::timeout, this, &Placement::calm);
    window_->installEventFilter(this);
}

Placement::~Placement() {
    if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// On X11 the manager's state is read from the window's _NET_WM_STATE, and
// the manager is asked to leave it with the client message of the Extended
// Window Manager Hints (EWMH), because Qt 6.4's record of it goes wrong two
// ways (tools/qt_window_state.cpp shows both): it ignores a deleted
// _NET_WM_STATE, fluxbox's way of saying that no state is left, and it takes
// a state it asked for as granted and then stays silent when the manager
// declares again the state it refused to leave (fluxbox unshading a window it
// kept full screen). Qt has no shaded state at all.
void Placement::watchX11() {
    connection_ = x11Connection();
    if (!connection_) return;
    x11Window_ = static_cast<uint32_t>(handle_->winId());
    const char* const names[] = {"_NET_WM_STATE",
                                 "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ",
                                 "_NET_WM_STATE_FULLSCREEN",
                                 "_NET_WM_STATE_SHADED",
                                 "_NET_WM_STATE_HIDDEN"};
    for (int i = 0; i < ATOMS; ++i)
        atoms_[i] = x11Atom(connection_, names[i]);
    readState();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void Placement::readState() {
    x11States_ = 0;
    xcb_get_property_reply_t* answer = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, x11Window_, atoms_[STATE], XCB_ATOM_ATOM, 0, 64), nullptr);
    if (answer && answer->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(answer));
        for (int i = 0; i < xcb_get_property_value_length(answer) / 4; ++i)
            for (int bit = MAXIMISED_VERT; bit < ATOMS; ++bit)
                if (atoms[i] == atoms_[bit]) x11States_ |= 1U << bit;
    }
    std::free(answer);
}

bool Placement::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" ||
        (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) !=
            XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window == x11Window_ && property->atom == atoms_[STATE]) {
        readState();
        changed();
    }
    return false;
}

void Placement::leaveManagersState() {
    if (!x11Window_) {
        handle_->setWindowStates(handle_->windowStates() & ~MANAGERS_STATES);
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = x11Window_;
    event.type = atoms_[STATE];
    event.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
    event.data.data32[3] = 1; // from an application
    const auto send = [&](xcb_atom_t first, xcb_atom_t second) {
        event.data.data32[1] = first;
        event.data.data32[2] = second;
        xcb_send_event(connection_, 0,
                       xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    };
    if (x11States_ & (3U << MAXIMISED_VERT)) send(atoms_[MAXIMISED_VERT], atoms_[MAXIMISED_HORZ]);
    if (x11States_ & (1U << FULL_SCREEN)) send(atoms_[FULL_SCREEN], XCB_ATOM_NONE);
    xcb_flush(connection_);
}

// Maximised (either way) or full screen.
bool Placement::managersState() const {
    if (!x11Window_) return handle_->windowStates() & MANAGERS_STATES;
    return x11States_ & ((3U << MAXIMISED_VERT) | (1U << FULL_SCREEN));
}

// Shaded to its title bar, or minimised: no place or size is taken now.
bool Placement::folded() const {
    if (!x11Window_) return handle_->windowStates() & Qt::WindowMinimized;
    return x11States_ & ((1U << SHADED) | (1U << HIDDEN));
}

bool Placement::tooLarge() const {
    return handle_->width() > CLIENT_WIDTH || handle_->height() > CLIENT_HEIGHT;
}

bool Placement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // ShowToParent, not Show: Qt sends it once the window's map has gone to
    // the X server, so the guard's round trips to the server no longer hold
    // up the window's coming on the screen. No event is handled between the
    // two.
    if (watched == window_ && type == QEvent::ShowToParent && !handle_) {
        // The platform window exists once the widget is shown.
        handle_ = window_->windowHandle();
        handle_->installEventFilter(this);
        watchX11();
        place_ = candidate_ = handle_->framePosition();
        still_.start();
    }
    if ((watched == window_ && (type == QEvent::Move || type == QEvent::Resize)) ||
        (watched != window_ && type == QEvent::WindowStateChange))
        changed();
    return false;
}

void Placement::changed() {
    if (!handle_) return;
    calm_.start();
    // Looked at once Qt has handled the whole change.
    if (!checkDue_) {
        checkDue_ = true;
        QTimer::singleShot(0, this, &Placement::check);
    }
}

void Placement::check() {
    checkDue_ = false;
    // Each time the manager declares its state anew, whenever that news comes
    // (under load it may come after the size that goes with it), and also
    // when it unshades a window it keeps in its state: fluxbox ignores, and
    // forgets, a request to leave the state made while the window is shaded.
    const unsigned states = (managersState() ? 1U : 0U) | (folded() ? 2U : 0U);
    const bool newStates = states != states_;
    states_ = states;
    if (managersState()) {
        if ((phase_ == Phase::Leaving && !newStates) || stateAnswers_ >= MOST_STATE_ANSWERS) return;
        managerActs();
        ++stateAnswers_;
        phase_ = Phase::Leaving;
        leaveManagersState();
        return;
    }
    // A shaded window is put back once it is unshaded: fluxbox ignores a
    // place or size asked for meanwhile, and says nothing.
    if (folded()) return;
    if (phase_ == Phase::Leaving) {
        goBack();
        return;
    }
    if (!tooLarge()) {
        sizeAnswers_ = 0;
        if (phase_ == Phase::Player) seen(handle_->framePosition());
        return;
    }
    if (sizeAnswers_ >= MOST_SIZE_ANSWERS) return;
    ++sizeAnswers_;
    managerActs();
    goBack();
}

// A place the player dragged the window to (the pointer went with it: it
// stands on the frame there, or just beside it) and where it then stood a
// moment is the player's at once, so that a maximise right after the drag
// brings the window back there. Any other place is the player's once the
// window has kept still there (calm()): a manager may move the window tens of
// milliseconds before the news of the state or size that goes with the move
// (fluxbox's full screen, under load), which must not count.
void Placement::seen(QPoint corner) {
    if (corner == candidate_) return;
    takeCandidate();
    candidate_ = corner;
    dragged_ = handle_->frameGeometry()
                   .marginsAdded(QMargins(DRAG_SLACK, DRAG_SLACK, DRAG_SLACK, DRAG_SLACK))
                   .contains(QCursor::pos());
    still_.restart();
}

void Placement::takeCandidate() {
    if (dragged_ && still_.elapsed() >= STILL_MS) place_ = candidate_;
}

void Placement::managerActs() {
    if (phase_ != Phase::Player) return;
    takeCandidate();
    candidate_ = place_;
    dragged_ = false;
}

// Only what differs is asked for: sway centres a floating window whenever it
// asks for a place or a size, and puts it back itself after full screen.
void Placement::goBack() {
    phase_ = Phase::Returning;
    corrections_ = 0;
    landed_ = asked_ = place_;
    const QSize size = handle_->size().boundedTo(QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    if (size != handle_->size() || handle_->framePosition() != place_) ask(size);
}

// On X11 the frame's outer corner is asked for itself, which the window's
// north-west gravity gives. Qt's own request (QWindow::setGeometry, the client
// area's corner, reckoned from the frame margins Qt knows) put openbox's frame
// a border's width beside its place on the way back from maximised, in three
// runs of the maximise scenario out of four. Elsewhere Qt places the frame,
// where the platform places windows at all.
void Placement::ask(QSize size) {
    if (!x11Window_) {
        const QMargins margins = handle_->frameMargins();
        handle_->setGeometry(QRect(asked_ + QPoint(margins.left(), margins.top()), size));
        return;
    }
    // The X server's pixels are device pixels.
    const QRect asked = QRectF(QPointF(asked_) * handle_->devicePixelRatio(),
                               QSizeF(size) * handle_->devicePixelRatio())
                            .toRect();
    const uint32_t values[] = {static_cast<uint32_t>(asked.x()), static_cast<uint32_t>(asked.y()),
                               static_cast<uint32_t>(asked.width()),
                               static_cast<uint32_t>(asked.height())};
    xcb_configure_window(connection_, x11Window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection_);
}

void Placement::calm() {
    stateAnswers_ = 0;
    if (folded()) return;
    if (managersState() || tooLarge()) {
        // The manager kept its state or its size: it has had the last word.
        phase_ = Phase::Player;
        return;
    }
    // A frame put beside the place asked for is asked again, once more by the
    // difference, unless the manager put it where it did before whatever it
    // was asked (sway centres it): that place is the manager's last word.
    const QPoint corner = handle_->framePosition();
    if (phase_ == Phase::Returning && corner != place_ && corner != landed_ &&
        corrections_ < MOST_CORRECTIONS) {
        ++corrections_;
        landed_ = corner;
        asked_ += place_ - corner;
        ask(handle_->size());
        calm_.start(); // looked at again even if the manager does not move it
        return;
    }
    // Where the player moved the window, or such a manager put it, it stays
    // from now on.
    if (phase_ == Phase::Player || corner == landed_) place_ = candidate_ = corner;
    dragged_ = false;
    phase_ = Phase::Player;
}

} // namespace torvelo
