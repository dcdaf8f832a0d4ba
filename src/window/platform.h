// What the platform Qt runs on cannot do, asked in one place.
#pragma once

#include <QGuiApplication>
#include <QString>

namespace torvelo {

// Qt's Wayland plugins ("wayland", "wayland-egl") lack what its X plugin has:
// the bell, a place for the window.
inline bool onWayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace torvelo
