#include "window/placement.h"

#include "window/layout.h"
#include "window/platform.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace torvelo {

Placement::Placement(QWidget* window) : QObject(window), window_(window) {
    window_->move(WINDOW_X, WINDOW_Y);
    window_->resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    window_->setMaximumSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    window_->installEventFilter(this);
}

void Placement::windowShown() {
    if (!onWayland()) return;
    // Qt's Wayland plugin draws the title bar itself but hands the compositor
    // the size limit of the client area alone, as the limit of the whole
    // window; a compositor that enforces it (mutter) then shrinks the client
    // area by the bar. The limit it is handed must include the bar.
    const QMargins bar = window_->windowHandle()->frameMargins();
    window_->setMaximumSize(CLIENT_WIDTH + bar.left() + bar.right(),
                            CLIENT_HEIGHT + bar.top() + bar.bottom());
}

bool Placement::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
        keepWithinTheGrid();
    return false;
}

// Some window managers make the window larger than its limit all the same:
// fluxbox maximises it and makes it full-screen, fluxbox and icewm resize it
// past its limit when asked to (wmctrl -e), and on Wayland mutter maximises
// it. The window then puts itself back once the manager has had its say: out
// of the maximised or full-screen state, whose size is the manager's, then to
// the grid's size in the direction that grew. A smaller window stays as small
// as it is. A manager that insists (a tiling one) is given up on after a few
// tries rather than fought forever.
void Placement::keepWithinTheGrid() {
    constexpr int MOST_TRIES = 3;
    if (window_->width() <= CLIENT_WIDTH && window_->height() <= CLIENT_HEIGHT) {
        putBacks_ = 0;
        return;
    }
    if (puttingBack_ || putBacks_ >= MOST_TRIES) return;
    puttingBack_ = true;
    ++putBacks_;
    QTimer::singleShot(0, this, [this] {
        puttingBack_ = false;
        constexpr Qt::WindowStates managersSize = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window_->windowState() & managersSize)
            window_->setWindowState(window_->windowState() & ~managersSize);
        window_->resize(std::min(window_->width(), CLIENT_WIDTH),
                        std::min(window_->height(), CLIENT_HEIGHT));
    });
}

} // namespace torvelo
