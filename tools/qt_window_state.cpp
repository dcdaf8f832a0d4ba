// A report-ready reproducer of the two Qt defects that the window's placement
// works round (window/placement.cpp): on X11, Qt's record of a window's state
// (QWindow::windowStates) goes stale.
// 1. It ignores the deletion of the _NET_WM_STATE property. The Extended
//    Window Manager Hints let a window manager say "no state" either by an
//    empty _NET_WM_STATE or by deleting the property; fluxbox deletes it when
//    a window leaves full screen. Qt's xcb plugin returns early on a deleted
//    property, so the window stays FullScreen in Qt's eyes, and the next full
//    screen, being no change, is never reported either.
// 2. It takes a state it asked for as granted. After setWindowStates() asks
//    the manager to leave full screen, Qt says "no state" at once; a manager
//    that refuses (fluxbox, while the window is shaded) and then declares
//    full screen again is not heard, since Qt compares the new state with the
//    last one the manager declared, not with its own record.
//
// Needs an X display and no window manager (so that nothing else writes the
// property, and nothing grants a request): xvfb-run -a tools/qt_window_state
// Prints what Qt says after each change that a window manager would make, and
// ends with status 1 while a defect is there, 0 once both are gone.
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Lets Qt read what the X server sent it for a while.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

const char* said(const QWindow& window) {
    return window.windowStates() & Qt::WindowFullScreen ? "FullScreen" : "no state";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QWindow window;
    window.resize(200, 100);
    window.show();
    settle();

    // A client of its own, as the window manager is.
    xcb_connection_t* manager = xcb_connect(nullptr, nullptr);
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(manager, "_NET_WM_STATE");
    const xcb_atom_t fullScreen = atom(manager, "_NET_WM_STATE_FULLSCREEN");
    auto declare = [&](const xcb_atom_t* atoms, uint32_t count) {
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, count,
                            atoms);
        xcb_flush(manager);
        settle();
    };

    declare(&fullScreen, 1);
    std::printf("_NET_WM_STATE = FULLSCREEN:        Qt says %s\n", said(window));
    declare(nullptr, 0);
    std::printf("_NET_WM_STATE = (empty):           Qt says %s\n", said(window));
    declare(&fullScreen, 1);
    std::printf("_NET_WM_STATE = FULLSCREEN:        Qt says %s\n", said(window));
    xcb_delete_property(manager, id, state);
    xcb_flush(manager);
    settle();
    const bool deletionIgnored = window.windowStates() & Qt::WindowFullScreen;
    std::printf("_NET_WM_STATE deleted:             Qt says %s%s\n", said(window),
                deletionIgnored ? "  <- stale: the window has no state" : "");

    // The second defect, from a clean start: an empty state, then full screen.
    declare(nullptr, 0);
    declare(&fullScreen, 1);
    window.setWindowStates(Qt::WindowNoState); // a request no manager grants
    settle();
    std::printf("asked to leave, not granted:       Qt says %s\n", said(window));
    declare(&fullScreen, 1); // declared again, as on an unshade
    const bool requestTaken = !(window.windowStates() & Qt::WindowFullScreen);
    std::printf("_NET_WM_STATE = FULLSCREEN again:  Qt says %s%s\n", said(window),
                requestTaken ? "  <- stale: the window is full screen" : "");
    std::printf("Qt %s: %s\n", qVersion(),
                deletionIgnored || requestTaken ? "the defects are there" : "no defect");
    xcb_disconnect(manager);
    return deletionIgnored || requestTaken ? 1 : 0;
}
