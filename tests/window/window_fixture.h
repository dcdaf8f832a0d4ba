// A window with a game behind it, as MAIN makes them, on a clock that always
// reads 00:00:00 so that problems are known in advance.
#pragma once

#include "../support/fake_clock.h"
#include "../support/rows.h"
#include "engine/game.h"
#include "text/text.h"
#include "window/mainform.h"
#include "window/screen_reader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

namespace torvelo::testing {

struct Window {
    FakeClock clock;
    MAINFORM form;
    Game game{form, clock};

    Window() { form.connectGame(game); }

    // The widget of the control of that name; a misspelt name ends the test.
    QWidget* widget(const char* name) const {
        QWidget* found = form.widget(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }

    // What the control shows, as Qt was handed it.
    QString shown(const char* name) const {
        QWidget* shownBy = widget(name);
        if (auto* label = qobject_cast<QLabel*>(shownBy)) return label->text();
        if (auto* button = qobject_cast<QPushButton*>(shownBy)) return button->text();
        return qobject_cast<QLineEdit*>(shownBy)->text();
    }

    // A real click, through Qt's mouse events.
    void click(const char* name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }

    // One turn of the main loop, told to the screen reader as MAIN tells it.
    void turn() {
        form.WAIT_EVENT();
        const Event handled = handledEvent(game);
        game.dispatchEvent();
        form.screenReader().tell(sentenceAfter(game, handled));
    }

    // MAIN's start-up sequence, and the first problem told.
    void startUp() {
        game.startUp();
        form.screenReader().tellAtStart(sentenceAtStart(game));
    }

    // "1 2 3 4 5 6 7 8 9" for the board's cells, to compare with rows as written.
    std::string row() const { return show(game.board()); }
};

// The window shown and active, ready for input; false if it never got there.
inline bool shownAndActive(Window& w) {
    w.form.show();
    w.form.activateWindow();
    return QTest::qWaitForWindowActive(&w.form);
}

// A right click in the middle of a widget, as the mouse asks for a menu.
inline void rightClick(QWidget* target) {
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// A menu's entries as the player reads them: a submenu's indented under it, a
// separator as an empty entry.
inline QStringList menuEntries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        entries << action->text();
        if (const QMenu* sub = action->menu())
            for (const QAction* entry : sub->actions())
                entries << "  " + entry->text();
    }
    return entries;
}

// The entry of that text in a menu or one of its submenus, or nullptr.
inline QAction* menuEntry(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
        if (const QMenu* sub = action->menu())
            if (QAction* entry = menuEntry(sub, text)) return entry;
    }
    return nullptr;
}

// The entries of the menu that a right click on a widget opens, then the menu
// closed again; with `trigger`, the copy entry of that text is chosen instead.
inline QStringList rightClickMenu(QWidget* target, const QString& trigger = QString()) {
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        entries = menuEntries(menu);
        if (QAction* entry = trigger.isEmpty() ? nullptr : menuEntry(menu, trigger))
            entry->trigger();
        menu->close();
    });
    rightClick(target);
    QTest::qWait(20); // for a widget that opens no menu, let the check run
    return entries;
}

// Everything that help the player asks for (最短手順, 次の一手) must leave as it
// was: every control's text as the game set it and as it is shown, the queue,
// the game's state, and where asked the widget that has the focus.
inline QStringList everything(Window& w, bool withFocus = false) {
    QStringList all;
    const auto add = [&all](const std::string& what) { all << QString::fromStdString(what); };
    for (std::string_view control : CONTROL_NAMES) {
        const std::string name(control);
        add(name + " " + w.form.text(name));
        all << QString::fromStdString(name) + " shown " + w.shown(name.c_str());
    }
    const Game& g = w.game;
    add("queue " + std::to_string(w.form.pendingEvents()));
    add("board " + show(g.board()) + " from " + show(g.startBoard()));
    add("code " + std::to_string(g.eventCode()) + " count " + std::to_string(g.scrambleCount()) +
        " moves " + std::to_string(g.moveCount()));
    add("logs " + g.moveLog() + " " + g.answerLog());
    add("random " + std::to_string(g.randomState()));
    if (withFocus)
        all << "focus " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                       : QString("none"));
    return all;
}

} // namespace torvelo::testing
