/*
 * Gives Qt's X server connection only under the xcb plugin, and interns atoms by name, falling
 * back to XCB_ATOM_NONE when no reply arrives.
 */
#include "window/platform.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace torvelo {

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

uint32_t x11Atom(xcb_connection_t* connection, const char* name) {
    // Blocks for one round trip; only_if_exists is 0, so the server creates the atom if it does
    // not exist yet.
    xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(answer); // xcb's replies are malloc's
    return atom;
}

} // namespace torvelo
