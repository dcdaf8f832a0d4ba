#include "window/placement.h"

#include "window/layout.h"
#include "window/platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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

// Sizes put back without a state of the manager's: a tiling manager keeps the
// window in its tile whatever it asks, and is left to it after these.
constexpr int MOST_SIZE_ANSWERS = 3;
// States left without a calm moment between them: a manager that put the
// window back into its state at once, again and again, is left to it.
constexpr int MOST_STATE_ANSWERS = 8;
// Moves that make up for a manager that puts the frame beside where it was
// asked to (fluxbox, by its border's width).
constexpr int MOST_CORRECTIONS = 2;

} // namespace

class Placement::WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    // In the manager's maximised or full-screen state.
    virtual bool managersState() const = 0;
    // Shaded to its title bar, or minimised: no place or size is taken now.
    virtual bool folded() const = 0;
    virtual void leaveManagersState() = 0;
    // The frame's outer corner on the screen and the client area's size.
    virtual QRect frame() const = 0;
    virtual void ask(QPoint corner, QSize client) = 0;
    // The grid's size, and a place given in the widget's pixels, in the
    // window system's.
    virtual QSize grid() const = 0;
    virtual QPoint fromWidget(QPoint place) const = 0;
    // Where the pointer is (the window manager holds it while the player
    // drags the window, so Qt is not told).
    virtual QPoint pointer() const = 0;
};

namespace {

// Through Qt: on Wayland and on the offscreen platform. The state is the
// platform window's, not the widget's own flag, which a resize clears.
class QtWindowSystem final : public Placement::WindowSystem {
  public:
    QtWindowSystem(QWidget& widget, QWindow& window) : widget_(widget), window_(window) {}

    bool managersState() const override { return window_.windowStates() & MANAGERS_STATES; }
    bool folded() const override { return window_.windowStates() & Qt::WindowMinimized; }
    void leaveManagersState() override {
        window_.setWindowStates(window_.windowStates() & ~MANAGERS_STATES);
    }
    QRect frame() const override { return QRect(widget_.pos(), widget_.size()); }
    void ask(QPoint corner, QSize client) override {
        widget_.move(corner); // where the platform places windows at all
        widget_.resize(client);
    }
    QSize grid() const override { return QSize(CLIENT_WIDTH, CLIENT_HEIGHT); }
    QPoint fromWidget(QPoint place) const override { return place; }
    QPoint pointer() const override { return QCursor::pos(); }

  private:
    static constexpr Qt::WindowStates MANAGERS_STATES = Qt::WindowMaximized | Qt::WindowFullScreen;
    QWidget& widget_;
    QWindow& window_;
};

// An xcb reply, freed as xcb asks, with malloc's partner.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> reply(Reply* r) {
    return {r, &std::free};
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto answer = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// On X11 the guard reads the window's state and geometry from the X server and
// asks the window manager itself, with the client messages of the Extended
// Window Manager Hints (EWMH). Qt's own record goes stale twice over. Qt 6.4's
// xcb plugin returns early from a PropertyNotify of _NET_WM_STATE whose state
// is "deleted", which is how fluxbox says that no state is left: the window
// stays FullScreen in Qt's eyes, and the next full screen, no change to Qt, is
// never reported (tools/qt_deleted_state.cpp shows it in 40 lines). And Qt
// takes a size it asked for as granted, so that a manager that refuses it
// without a word (fluxbox, while the window is full screen; i3, for a tiled
// window) leaves the widget believing in a size the window does not have.
class X11WindowSystem final : public Placement::WindowSystem, public QAbstractNativeEventFilter {
  public:
    X11WindowSystem(xcb_connection_t* connection, const QWidget& widget,
                    std::function<void()> changed)
        : connection_(connection), widget_(widget),
          window_(static_cast<xcb_window_t>(widget.winId())), changed_(std::move(changed)),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          state_(internAtom(connection, "_NET_WM_STATE")),
          maximisedVert_(internAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT")),
          maximisedHorz_(internAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")),
          fullScreen_(internAtom(connection, "_NET_WM_STATE_FULLSCREEN")),
          shaded_(internAtom(connection, "_NET_WM_STATE_SHADED")),
          hidden_(internAtom(connection, "_NET_WM_STATE_HIDDEN")),
          frameExtents_(internAtom(connection, "_NET_FRAME_EXTENTS")) {
        readState();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11WindowSystem() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool managersState() const override { return states_ & (MAXIMISED | FULL_SCREEN); }
    bool folded() const override { return states_ & (SHADED | HIDDEN); }

    void leaveManagersState() override {
        if (states_ & MAXIMISED) sendStateRemoval(maximisedVert_, maximisedHorz_);
        if (states_ & FULL_SCREEN) sendStateRemoval(fullScreen_, XCB_ATOM_NONE);
        xcb_flush(connection_);
    }

    QRect frame() const override {
        const auto geometry = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
        const auto onRoot = reply(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr));
        if (!geometry || !onRoot) return {};
        int left = 0, top = 0;
        const auto extents = reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, frameExtents_, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (extents && extents->format == 32 &&
            xcb_get_property_value_length(extents.get()) == 16) {
            const auto* values =
                static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
            left = static_cast<int>(values[0]);
            top = static_cast<int>(values[2]);
        }
        return QRect(onRoot->dst_x - left, onRoot->dst_y - top, geometry->width, geometry->height);
    }

    // With the north-west gravity that Qt gives the window, the place asked
    // for is the frame's outer corner's.
    void ask(QPoint corner, QSize client) override {
        const uint32_t values[] = {
            static_cast<uint32_t>(corner.x()), static_cast<uint32_t>(corner.y()),
            static_cast<uint32_t>(client.width()), static_cast<uint32_t>(client.height())};
        xcb_configure_window(connection_, window_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(connection_);
    }

    // The X server's pixels are device pixels: the widget's times the scale.
    QSize grid() const override {
        const QPoint corner = scaled(QPoint(CLIENT_WIDTH, CLIENT_HEIGHT));
        return {corner.x(), corner.y()};
    }
    QPoint fromWidget(QPoint place) const override { return scaled(place); }

    QPoint pointer() const override {
        const auto answer = reply(
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
        return answer ? QPoint(answer->root_x, answer->root_y) : QPoint(-1, -1);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            if (property->window != window_) return false;
            if (property->atom == state_) {
                readState();
                changed_();
            } else if (property->atom == frameExtents_) {
                changed_();
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (static_cast<const xcb_configure_notify_event_t*>(message)->window == window_)
                changed_();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    static constexpr unsigned MAXIMISED = 1, FULL_SCREEN = 2, SHADED = 4, HIDDEN = 8;

    void readState() {
        states_ = 0;
        const auto property = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window_, state_, XCB_ATOM_ATOM, 0, 64),
            nullptr));
        if (property && property->format == 32) {
            const auto* atoms =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
            const int count = xcb_get_property_value_length(property.get()) / 4;
            for (int i = 0; i < count; ++i) {
                if (atoms[i] == maximisedVert_ || atoms[i] == maximisedHorz_) states_ |= MAXIMISED;
                if (atoms[i] == fullScreen_) states_ |= FULL_SCREEN;
                if (atoms[i] == shaded_) states_ |= SHADED;
                if (atoms[i] == hidden_) states_ |= HIDDEN;
            }
        }
    }

    void sendStateRemoval(xcb_atom_t first, xcb_atom_t second) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = state_;
        event.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
        event.data.data32[1] = first;
        event.data.data32[2] = second;
        event.data.data32[3] = 1; // from an application
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }

    QPoint scaled(QPoint point) const {
        return (QPointF(point) * widget_.devicePixelRatioF()).toPoint();
    }

    xcb_connection_t* connection_;
    const QWidget& widget_;
    xcb_window_t window_;
    std::function<void()> changed_;
    xcb_window_t root_;
    xcb_atom_t state_, maximisedVert_, maximisedHorz_, fullScreen_, shaded_, hidden_, frameExtents_;
    unsigned states_ = 0;
};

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

Placement::~Placement() = default;

bool Placement::tooLarge(const QRect& frame) const {
    const QSize grid = system_->grid();
    return frame.width() > grid.width() || frame.height() > grid.height();
}

bool Placement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // ShowToParent, not Show: Qt sends it once the window's map has gone to
    // the X server, so the guard's round trips to the server (its atoms, the
    // window's state) no longer hold up the window's coming on the screen. No
    // event is handled between the two.
    if (watched == window_ && type == QEvent::ShowToParent && !system_) {
        // The platform window exists once the widget is shown.
        QWindow* handle = window_->windowHandle();
        handle->installEventFilter(this);
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        // The offscreen platform answers as X11 too, without a connection.
        if (QGuiApplication::platformName() == QStringLiteral("xcb") && x11 && x11->connection())
            system_ = std::make_unique<X11WindowSystem>(x11->connection(), *window_,
                                                        [this] { changed(); });
        else
            system_ = std::make_unique<QtWindowSystem>(*window_, *handle);
        place_ = candidate_ = system_->fromWidget(window_->pos());
        still_.start();
    }
    if ((watched == window_ && (type == QEvent::Move || type == QEvent::Resize)) ||
        (watched != window_ && type == QEvent::WindowStateChange))
        changed();
    return false;
}

void Placement::changed() {
    if (!system_) return;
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
    const unsigned states = (system_->managersState() ? 1U : 0U) | (system_->folded() ? 2U : 0U);
    const bool newStates = states != states_;
    states_ = states;
    if (system_->managersState()) {
        if ((phase_ == Phase::Leaving && !newStates) || stateAnswers_ >= MOST_STATE_ANSWERS) return;
        managerActs();
        ++stateAnswers_;
        phase_ = Phase::Leaving;
        system_->leaveManagersState();
        return;
    }
    // A shaded window is put back once it is unshaded: fluxbox ignores a
    // place or size asked for meanwhile, and says nothing.
    if (system_->folded()) return;
    const QRect frame = system_->frame();
    if (phase_ == Phase::Leaving) {
        goBack(frame);
        return;
    }
    if (!tooLarge(frame)) {
        sizeAnswers_ = 0;
        if (phase_ == Phase::Player) seen(frame);
        return;
    }
    if (sizeAnswers_ >= MOST_SIZE_ANSWERS) return;
    ++sizeAnswers_;
    managerActs();
    goBack(frame);
}

// A place the player dragged the window to (the pointer went with it: it
// stands on the frame there) and where it then stood a moment is the player's
// at once, so that a maximise right after the drag brings the window back
// there. Any other place is the player's once the window has kept still there
// (calm()): a manager may move the window tens of milliseconds before the news
// of the state or size that goes with the move (fluxbox's full screen, under
// load), which must not count.
void Placement::seen(const QRect& frame) {
    if (frame.topLeft() == candidate_) return;
    takeCandidate();
    candidate_ = frame.topLeft();
    dragged_ = frame.contains(system_->pointer());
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

void Placement::goBack(const QRect& frame) {
    phase_ = Phase::Returning;
    corrections_ = 0;
    asked_ = place_;
    system_->ask(place_, frame.size().boundedTo(system_->grid()));
}

void Placement::calm() {
    stateAnswers_ = 0;
    if (system_->folded()) return;
    const QRect frame = system_->frame();
    if (system_->managersState() || tooLarge(frame)) {
        // The manager kept its state or its size: it has had the last word.
        phase_ = Phase::Player;
        return;
    }
    if (phase_ == Phase::Returning && frame.topLeft() != place_ &&
        corrections_ < MOST_CORRECTIONS) {
        ++corrections_;
        asked_ += place_ - frame.topLeft();
        system_->ask(asked_, frame.size());
        return;
    }
    // Where the player moved the window, it stays from now on.
    if (phase_ == Phase::Player) place_ = candidate_ = frame.topLeft();
    dragged_ = false;
    phase_ = Phase::Player;
}

} // namespace torvelo
