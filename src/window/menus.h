// The window's menus: the window's own (コピー, 最短手順, 次の一手, 今の状況,
// 一手戻す, 一手進める), opened by a right click on its free area or on a
// label, and the count box's editing menu with the same five game entries at
// its end. On X11 the window manager owns the system menu, so the entries it
// would carry are here.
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

// What the menus read: they write nothing of the game's, and ask for undo and
// redo as the keys do.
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
    // 一手戻す and 一手進める: queue the request, as Ctrl+Z and Ctrl+Y do.
    std::function<void()> undo;
    std::function<void()> redo;
};

class Menus final : public QObject {
    Q_OBJECT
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
    // Adds 最短手順, 次の一手, 今の状況, 一手戻す and 一手進める to a menu and runs the
    // menu; what was chosen happens once the menu has closed. The window's
    // menu shows the keys of undo and redo; in the count box they are the
    // box's own.
    enum class ShowKeys { No, Yes };
    void addGameEntriesAndRun(QMenu& menu, const QPoint& at, OpenedBy by, ShowKeys keys);

    MenuSources sources_;
    const Game* game_ = nullptr;
};

} // namespace torvelo
