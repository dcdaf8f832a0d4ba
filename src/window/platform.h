// What the platform Qt runs on cannot do, asked in one place; and the X
// server's connection, for what Qt's X plugin does not tell.
#pragma once

#include <QGuiApplication>
#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace torvelo {

// Qt's Wayland plugins ("wayland", "wayland-egl") lack what its X plugin has:
// the bell, a place for the window.
inline bool onWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// Qt's connection to the X server, where the game runs on X11; none elsewhere
// (the offscreen platform answers as X11 too, without a connection).
xcb_connection_t* x11Connection();

// The X atom of that name (XCB_ATOM_NONE where the server gives none).
uint32_t x11Atom(xcb_connection_t* connection, const char* name);

} // namespace torvelo
