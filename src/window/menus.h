// The window's menus: the window's own (コピー, 最短手順, 次の一手, 今の状況),
// opened by a right click on its free area or on a label, and the count box's
// editing menu with 最短手順, 次の一手 and 今の状況 at its end. On X11 the window manager owns the
// system menu, so the entries it would carry are here.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace torvelo {

class Game;
class Hint;
class Surface;

// What the menus read: they write nothing of the game's.
struct MenuSources {
    QWidget* window = nullptr;
    QLineEdit* countBox = nullptr;
    const Surface* surface = nullptr;       // the diagram, for the picture
    const QStringList* textLayer = nullptr; // the window font's grid of text
    Hint* hint = nullptr;                   // 次の一手
    // The 最短手順 box has closed; the widget that had the focus before.
    std::function<void(QWidget* hadFocus)> boxClosed;
    // 今の状況: the row, the count and the operations, told again (F7).
    std::function<void()> tellStatus;
};

class Menus final : public QObject {
  public:
    // Watches the window and the count box for their right clicks.
    Menus(MenuSources sources, QObject* parent);

    void connectGame(const Game& game) { game_ = &game; }

    // The menu of the widget that has the focus, below it (at the window's top
    // left for the window itself, where a system menu opens): the count box's
    // own, or the window's for the window and its buttons. Opened from the
    // keyboard, it opens with its first entry highlighted.
    void openFor(QWidget* focused);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class OpenedBy { Mouse, Keyboard };
    void openWindowMenu(const QPoint& at, OpenedBy by);
    void openEditMenu(const QPoint& at, OpenedBy by);
    // Adds 最短手順, 次の一手 and 今の状況 to a menu and runs the menu; what was chosen
    // happens once the menu has closed.
    void addGameEntriesAndRun(QMenu& menu, const QPoint& at, OpenedBy by);

    MenuSources sources_;
    const Game* game_ = nullptr;
};

} // namespace torvelo
