// The window's place and size: never larger than its grid, whatever a window
// manager does, and on Wayland a size limit that counts the title bar Qt draws.
#pragma once

#include <QObject>

class QWidget;

namespace torvelo {

class Placement final : public QObject {
  public:
    // Watches the window's size and state from now on.
    explicit Placement(QWidget* window);

    // Once the window is on its way to the screen, where its frame is known.
    void windowShown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void keepWithinTheGrid();

    QWidget* window_;
    bool puttingBack_ = false; // a return to the grid's size is on its way
    int putBacks_ = 0;         // returns in a row that the window manager undid
};

} // namespace torvelo
