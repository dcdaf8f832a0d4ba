// The menu entry 最短手順: its box, that it changes nothing, when it may be
// chosen, and the keys that open its menu wherever the focus is.
#include "window/shortest_way_text.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

const QString ENTRY = QStringLiteral("最短手順(&S)");

// What the player meets once `open` has opened a menu: its entries (a
// submenu's indented, a separator as an empty one), whether 最短手順 may be
// chosen, and, where `choose` asks for it, the text the box it opens shows and
// the text a screen reader reads. The menu and the box are closed again.
struct Seen {
    int menusOpened = 0;
    QStringList entries;
    bool entryEnabled = false;
    QString highlighted; // the entry highlighted as the menu opened
    QString title, text, accessibleText;
    QAccessible::Role role = QAccessible::NoRole;
    // Where the box stood and how its text was laid out: the lines as shown,
    // whether the label would break them further, the room they had.
    QRect boxFrame, room;
    QStringList lines;
    bool wraps = false;
    int lineRoom = 0;
    QFont font;
};

Seen meet(const std::function<void()>& open, bool choose) {
    Seen seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++seen.menusOpened;
            seen.entries = menuEntries(menu);
            if (const QAction* active = menu->activeAction()) seen.highlighted = active->text();
            if (const QAction* entry = menuEntry(menu, ENTRY))
                seen.entryEnabled = entry->isEnabled();
            // Chosen by its letter, as from the keyboard.
            if (choose) QTest::keyClick(menu, Qt::Key_S);
            if (menu->isVisible()) menu->close();
        } else if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.title = box->windowTitle();
            seen.role = QAccessible::queryAccessibleInterface(box)->role();
            seen.boxFrame = box->frameGeometry();
            seen.room = box->screen()->availableGeometry();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue; // the icon
                seen.text += label->text();
                seen.accessibleText +=
                    QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
                seen.lines = label->text().split(u'\n');
                seen.wraps = label->wordWrap();
                seen.lineRoom = label->contentsRect().width();
                seen.font = label->font();
            }
            box->accept();
        }
    });
    watch.start();
    open();
    QTest::qWait(20); // where nothing opens, let the watch look
    return seen;
}

void turnWith(Window& w, const char* control) {
    w.click(control);
    w.turn();
}

// The first problem, then one made with `count`, then the operations pressed.
void play(Window& w, int count, const QString& presses) {
    w.startUp();
    w.form.setText("EDIT1", std::to_string(count));
    w.turn();
    turnWith(w, "BUTTON6");
    for (const QChar op : presses)
        turnWith(w, qPrintable(QStringLiteral("BUTTON") + op));
}

} // namespace

class TestWindowShortest : public QObject {
    Q_OBJECT

  private slots:
    void boxSays_data();
    void boxSays();
    void changesNothing_data();
    void changesNothing();
    void enabledOnlyWithAProblem_data();
    void enabledOnlyWithAProblem();
    void keysOpenTheMenu_data();
    void keysOpenTheMenu();
    void boxGivesTheFocusBack_data();
    void boxGivesTheFocusBack();
    void boxStandsOverTheGame();
};

// On the fixed clock a count of 12 makes 6 1 8 5 9 7 2 3 4, whose answer is
// 121421345123 and whose shortest way home is 1251243243.
void TestWindowShortest::boxSays_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    const QString problem = QStringLiteral("\n\n問題を作ったときの並びからは、最短10手でそろい"
                                           "ます。\n「解答」に表示される手順は12手です。");
    QTest::newRow("the problem as made") << ""
                                         << "6 1 8 5 9 7 2 3 4"
                                         << "今の並びは、最短10手でそろいます。\n"
                                            "手順（Ｆ１〜Ｆ５の番号）：1 2 5 1 2 4 3 2 4 3" +
                                                problem;
    QTest::newRow("moves later") << "134321513434321"
                                 << "3 2 1 5 7 6 4 9 8"
                                 << "今の並びは、最短6手でそろいます。\n"
                                    "手順（Ｆ１〜Ｆ５の番号）：4 3 2 1 2 4" +
                                        problem;
    QTest::newRow("the ordered row") << "1251243243"
                                     << "1 2 3 4 5 6 7 8 9"
                                     << "今の並びは、すでにそろっています。" + problem;
}

void TestWindowShortest::boxSays() {
    QFETCH(QString, presses);
    QFETCH(QString, row);
    QFETCH(QString, text);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    play(w, 12, presses);
    QCOMPARE(QString::fromStdString(w.row()), row);

    const Seen seen = meet([&] { rightClick(&w.form); }, true);
    QCOMPARE(seen.highlighted, QString()); // the mouse highlights as it moves
    QCOMPARE(seen.title, QString("最短手順"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.accessibleText, text);
    // A dialog that informs; an alert would be announced as a warning (警告).
    QCOMPARE(seen.role, QAccessible::Dialog);
}

void TestWindowShortest::changesNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("the window's menu") << "TEXT4";
    QTest::newRow("the count box's menu") << "EDIT1";
}

// A game in play, with the answer shown and an operation waiting in the queue.
void TestWindowShortest::changesNothing() {
    QFETCH(QString, where);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    play(w, 12, "13");
    turnWith(w, "BUTTON7");
    w.click("BUTTON2");
    const QStringList before = everything(w);

    const Seen seen = meet([&] { rightClick(w.widget(qPrintable(where))); }, true);
    QVERIFY(!seen.text.isEmpty());
    QCOMPARE(everything(w), before);
}

void TestWindowShortest::enabledOnlyWithAProblem_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("before the first problem") << "before" << false;
    QTest::newRow("while a problem is made") << "making" << false;
    QTest::newRow("once it is made") << "made" << true;
}

void TestWindowShortest::enabledOnlyWithAProblem() {
    QFETCH(QString, when);
    QFETCH(bool, enabled);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    Seen seen;
    if (when == "before") {
        seen = meet([&] { rightClick(&w.form); }, true);
    } else if (when == "making") {
        // Long enough that the scramble lets the window run, and the menu is
        // opened from there.
        play(w, 2000000, "");
        bool midScramble = false;
        QTimer::singleShot(0, [&] {
            midScramble = w.game.answerLog().empty();
            seen = meet([&] { rightClick(&w.form); }, true);
        });
        turnWith(w, "BUTTON6");
        QVERIFY(midScramble);
    } else {
        play(w, 12, "");
        seen = meet([&] { rightClick(&w.form); }, false);
    }
    QCOMPARE(seen.menusOpened, 1);
    QCOMPARE(seen.entryEnabled, enabled);
    if (!enabled) QCOMPARE(seen.text, QString()); // its letter chooses nothing
}

void TestWindowShortest::keysOpenTheMenu_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("x11Request");
    QTest::addColumn<int>("menus");
    for (const char* focus : {"", "BUTTON6", "EDIT1"}) {
        const QString where = *focus ? focus : "the window";
        QTest::addRow("Menu key, %s", qPrintable(where))
            << focus << int(Qt::Key_Menu) << 0 << false << 1;
        // Qt's X11 plugin sends a keyboard menu request of its own just
        // before the Menu key's press.
        QTest::addRow("Menu key as on X11, %s", qPrintable(where))
            << focus << int(Qt::Key_Menu) << 0 << true << 1;
        QTest::addRow("Shift+F10, %s", qPrintable(where))
            << focus << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << 1;
        // F10 with another modifier is the desktop's or nobody's.
        QTest::addRow("Ctrl+F10, %s", qPrintable(where))
            << focus << int(Qt::Key_F10) << int(Qt::ControlModifier) << false << 0;
        QTest::addRow("Alt+F10, %s", qPrintable(where))
            << focus << int(Qt::Key_F10) << int(Qt::AltModifier) << false << 0;
    }
}

// The window and a button open the window's menu, the count box its own
// editing menu; the entry ends each. One key, one menu; other keys, none.
void TestWindowShortest::keysOpenTheMenu() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, x11Request);
    QFETCH(int, menus);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    QStringList expected = {"コピー(&Y)", "  テキスト(&T)", "  テキスト/グラフィック(&M)"};
    QString first = expected.front();
    if (focus == "EDIT1") {
        expected.clear();
        first.clear();
        const std::unique_ptr<QMenu> own(
            qobject_cast<QLineEdit*>(focused)->createStandardContextMenu());
        for (QAction* action : own->actions()) {
            expected << action->text();
            if (first.isEmpty() && action->isEnabled() && !action->isSeparator())
                first = action->text();
        }
    }
    expected << "" << ENTRY << "次の一手(&N)"
             << "今の状況(&J)";
    expected << (focus == "EDIT1" ? "一手戻す(&B)" : "一手戻す(&B)\tCtrl+Z");
    expected << (focus == "EDIT1" ? "一手進める(&F)" : "一手進める(&F)\tCtrl+Y");
    if (menus == 0) expected.clear();
    const Text count = w.form.text("EDIT1");

    const Seen seen = meet(
        [&] {
            if (x11Request) {
                QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(w.form.windowHandle(), &request);
            }
            QTest::keyClick(w.form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        },
        false);
    QCOMPARE(seen.menusOpened, menus);
    QCOMPARE(seen.entries, expected);
    QCOMPARE(seen.entryEnabled, menus > 0);
    // Opened from the keyboard, a menu has its first entry highlighted, so that
    // a screen reader speaks it; in the count box's menu the first that can be
    // chosen (元に戻す cannot while nothing can be undone).
    if (menus > 0) {
        QVERIFY(!first.isEmpty());
        QCOMPARE(seen.highlighted, first);
    }
    QCOMPARE(pendingEvents(w.form), std::size_t(0));
    QCOMPARE(w.form.text("EDIT1"), count);
}

void TestWindowShortest::boxGivesTheFocusBack_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("a button") << "BUTTON8";
    QTest::newRow("the count box") << "EDIT1";
    QTest::newRow("the window itself") << "";
}

// The box lets the game go on: closed, it hands the focus back to whatever had
// it, where the player was, rather than to the window as a window manager's
// activation does.
void TestWindowShortest::boxGivesTheFocusBack() {
    QFETCH(QString, focus);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const Seen seen =
        meet([&] { QTest::keyClick(w.form.windowHandle(), Qt::Key_F10, Qt::ShiftModifier); }, true);
    QCOMPARE(seen.title, QString("最短手順"));
    // The window manager activates the window again once the box has gone.
    w.form.activateWindow();
    QTRY_VERIFY(w.form.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), focused);
}

// Whether `shown`, the lines a box shows, is `text` broken only where a line
// may break: after 、, 。 or ：, or at a blank, which the break takes.
bool brokenOnlyWhereItMay(const QString& text, const QStringList& shown) {
    QStringList rest = text.split(u'\n');
    qsizetype line = 0;
    for (const QString& part : shown) {
        if (line >= rest.size() || !rest[line].startsWith(part)) return false;
        rest[line] = rest[line].mid(part.size());
        if (rest[line].isEmpty()) {
            ++line;
        } else if (rest[line].startsWith(u' ')) {
            rest[line] = rest[line].mid(1);
        } else if (part.isEmpty() || !QStringLiteral("、。：").contains(part.back())) {
            return false;
        }
    }
    return line == rest.size();
}

// Run at scales 1, 1.5 and 2 on screens of 1280 x 1024 and 1920 x 1080, and on
// one too narrow for the box's longest line, named by TORVELO_BOX_BREAKS
// (tests/window/CMakeLists.txt):
// the box's frame is centred on the game's frame as far as the screen allows,
// and no line of it breaks inside a word or a number.
void TestWindowShortest::boxStandsOverTheGame() {
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    play(w, 1000, "");
    const QString text =
        shortestWayText(w.game.board(), w.game.startBoard(), w.game.answerLog().size());

    const Seen seen = meet([&] { rightClick(&w.form); }, true);
    QCOMPARE(seen.title, QString("最短手順"));

    QVERIFY2(brokenOnlyWhereItMay(text, seen.lines), qPrintable(seen.lines.join(u'|')));
    // The narrow screen keeps the case honest: there a line does break.
    if (qEnvironmentVariableIsSet("TORVELO_BOX_BREAKS"))
        QVERIFY2(seen.lines.size() > text.count(u'\n') + 1, "no line broke on the narrow screen");
    const QFontMetrics metrics(seen.font);
    for (const QString& line : seen.lines)
        QVERIFY2(!seen.wraps && metrics.horizontalAdvance(line) <= seen.lineRoom,
                 qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(line).arg(seen.lineRoom)));

    QVERIFY2(seen.room.contains(seen.boxFrame), "the box leaves the screen");
    QRect centred = seen.boxFrame;
    centred.moveCenter(w.form.frameGeometry().center());
    centred.moveLeft(
        std::clamp(centred.left(), seen.room.left(), seen.room.right() - centred.width() + 1));
    centred.moveTop(
        std::clamp(centred.top(), seen.room.top(), seen.room.bottom() - centred.height() + 1));
    QVERIFY2((seen.boxFrame.topLeft() - centred.topLeft()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("the box stands at (%1, %2), not (%3, %4)")
                            .arg(seen.boxFrame.x())
                            .arg(seen.boxFrame.y())
                            .arg(centred.x())
                            .arg(centred.y())));
}

QTEST_MAIN(TestWindowShortest)
#include "tst_window_shortest.moc"
