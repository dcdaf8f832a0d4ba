#include "window/menus.h"

#include "engine/game.h"
#include "window/boxes.h"
#include "window/copy_menu.h"
#include "window/hint.h"
#include "window/shortest_way_text.h"
#include "window/surface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <memory>
#include <utility>

namespace torvelo {

Menus::Menus(MenuSources sources, QObject* parent) : QObject(parent), sources_(std::move(sources)) {
    sources_.window->installEventFilter(this);
    sources_.countBox->installEventFilter(this);
}

void Menus::openFor(QWidget* focused) {
    const QPoint at = focused == sources_.window ? QPoint(0, 0) : focused->rect().bottomLeft();
    if (focused == sources_.countBox)
        openEditMenu(focused->mapToGlobal(at), OpenedBy::Keyboard);
    else
        openWindowMenu(focused->mapToGlobal(at), OpenedBy::Keyboard);
}

// A right click opens the window's menu on the free area and on labels, and
// the count box's own in the count box; the buttons take no context menu.
bool Menus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu) return false;
    const auto* request = static_cast<QContextMenuEvent*>(event);
    // The keys' own presses open the menu (Keys): Qt's X11 plugin sends this
    // request for the Menu key just before the press, and for Shift+F10 not
    // at all.
    if (request->reason() == QContextMenuEvent::Keyboard) return true;
    if (watched == sources_.countBox)
        openEditMenu(request->globalPos(), OpenedBy::Mouse);
    else
        openWindowMenu(request->globalPos(), OpenedBy::Mouse);
    return true;
}

void Menus::openWindowMenu(const QPoint& at, OpenedBy by) {
    QMenu menu(sources_.window);
    // The picture is the surface at one pixel per logical pixel, 640 x 468,
    // whatever the desktop's scale.
    addCopyMenu(menu, *sources_.textLayer, sources_.surface->imageAt(1));
    addGameEntriesAndRun(menu, at, by, ShowKeys::Yes);
}

void Menus::openEditMenu(const QPoint& at, OpenedBy by) {
    const std::unique_ptr<QMenu> menu(sources_.countBox->createStandardContextMenu());
    addGameEntriesAndRun(*menu, at, by, ShowKeys::No);
}

// 最短手順 and 次の一手 read the game and write nothing: no control, no event,
// no count. 一手戻す and 一手進める queue their request like a key, so that it
// waits its turn behind whatever the game is doing. While a problem is being
// made the board is no problem yet.
void Menus::addGameEntriesAndRun(QMenu& menu, const QPoint& at, OpenedBy by, ShowKeys keys) {
    menu.addSeparator();
    const bool problem = game_ && game_->hasProblem();
    QAction* shortest = menu.addAction(QStringLiteral("最短手順(&S)"));
    QAction* hint = menu.addAction(QStringLiteral("次の一手(&N)"));
    // Told whenever asked: while a problem is being made it says so.
    QAction* status = menu.addAction(QStringLiteral("今の状況(&J)"));
    shortest->setEnabled(problem);
    hint->setEnabled(problem);
    // A tab puts the key in the menu's column of keys without making it a
    // shortcut of the entry.
    const bool showKeys = keys == ShowKeys::Yes;
    QAction* undo = menu.addAction(showKeys ? QStringLiteral("一手戻す(&B)\tCtrl+Z")
                                            : QStringLiteral("一手戻す(&B)"));
    QAction* redo = menu.addAction(showKeys ? QStringLiteral("一手進める(&F)\tCtrl+Y")
                                            : QStringLiteral("一手進める(&F)"));
    undo->setEnabled(problem && game_->canTakeBack());
    redo->setEnabled(problem && game_->canMakeAgain());
    // The entry that was triggered, by the mouse, a key or a screen reader's
    // action, which QMenu::exec would not report.
    const QAction* chosen = nullptr;
    for (const QAction* entry : {shortest, hint, status, undo, redo})
        connect(entry, &QAction::triggered, this, [&chosen, entry] { chosen = entry; });
    if (by == OpenedBy::Keyboard) {
        // As menus opened from the keyboard are on this desktop: the first
        // entry that can be chosen is highlighted, and a screen reader speaks
        // it. Down does that, once the menu shows; QMenu::setActiveAction
        // would open the コピー submenu as well.
        QTimer::singleShot(0, &menu, [&menu] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(&menu, &down);
        });
    }
    // A popup menu takes no focus: this is still the widget the player was on.
    QWidget* hadFocus = QApplication::focusWidget();
    menu.exec(at);
    if (chosen == shortest && game_) {
        showShortestWayBox(sources_.window, shortestWayText(game_->board(), game_->startBoard(),
                                                            game_->answerLog().size()));
        if (sources_.boxClosed) sources_.boxClosed(hadFocus);
    }
    if (chosen == hint) sources_.hint->give();
    if (chosen == status && sources_.tellStatus) sources_.tellStatus();
    if (chosen == undo && sources_.undo) sources_.undo();
    if (chosen == redo && sources_.redo) sources_.redo();
}

} // namespace torvelo
