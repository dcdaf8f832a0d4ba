// What a screen reader is told after each event, on F7 and while a key is held:
// the sentence, composed from what the window shows once the engine has run;
// what flat review reads of the labels; and the channel that carries it (a
// notification shown to the accessibility layer, which is no control).
#include "window/screen_reader.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <string>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

// A row as the game tells it: the digits of a shown row one by one.
QString spoken(const QString& row) {
    QStringList digits;
    for (const QChar c : row)
        if (c.isDigit()) digits << QString(c);
    return digits.join(u' ');
}

// What Orca's default punctuation level would speak as a word of its own
// between the digits (、 is 「テン」), and the full-width key names that the
// synthesiser reads without their digit.
const QRegularExpression SPOKEN_AS_WORDS(QStringLiteral("[、。，．：・〜~Ｆ０-９]"));

// The keys of a row pressed on the window: digits for F1 to F5, n for 問題作成,
// a for 解答, r for やり直し, c for a count typed, each followed by one turn of
// the main loop.
void press(Window& w, const QString& keys) {
    for (const QChar key : keys) {
        if (key.isDigit()) {
            w.click(QByteArray("BUTTON").append(key.toLatin1()).constData());
        } else if (key == u'n') {
            w.click("BUTTON6");
        } else if (key == u'a') {
            w.click("BUTTON7");
        } else if (key == u'r') {
            w.click("BUTTON8");
        } else {
            QWidget* edit = w.widget("EDIT1");
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_3);
        }
        w.turn();
    }
}

// A key as the platform sends it while it is held: the first press, then the
// key repeat's presses.
void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, bool repeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(to, &event);
}

} // namespace

class TestWindowScreenReader : public QObject {
    Q_OBJECT
  private slots:
    void sentenceAfterEachEvent_data();
    void sentenceAfterEachEvent();
    void longAnswerIsToldByItsLength_data();
    void longAnswerIsToldByItsLength();
    void statusOnAsking_data();
    void statusOnAsking();
    void heldKeyIsToldOnce_data();
    void heldKeyIsToldOnce();
    void labelsReadDigitByDigit();
    void windowIsLabelledByTheRowAtStart_data();
    void windowIsLabelledByTheRowAtStart();
    void noDescriptionAgainAfterABox_data();
    void noDescriptionAgainAfterABox();
    void notificationIsNoControl();
};

// The keys a row presses (see press()), after the first problem (1 2 8 9 6 5 4 3
// 7, solved by 3 4 3 1 5 1, with every draw at second 0). The last key is the
// event whose sentence is checked; in `expected`, {row} stands for the row the
// window shows afterwards, as it is spoken.
void TestWindowScreenReader::sentenceAfterEachEvent_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("F1") << "1"
                        << "F1 9 8 2 1 6 5 4 3 7";
    QTest::newRow("three moves: the last one's") << "135"
                                                 << "F5 7 6 2 1 3 4 5 8 9";
    QTest::newRow("F5 from the problem") << "5"
                                         << "F5 7 3 8 9 6 5 4 2 1";
    QTest::newRow("the solving move, with the count") << "343151"
                                                      << "F1 1 2 3 4 5 6 7 8 9 正解です 6手";
    QTest::newRow("a move from the solved row") << "3431511"
                                                << "F1 4 3 2 1 5 6 7 8 9";
    QTest::newRow("解答") << "a"
                          << "解答 6手 3 4 3 1 5 1";
    QTest::newRow("解答 after moves") << "12a"
                                      << "解答 6手 3 4 3 1 5 1";
    QTest::newRow("解答 on the solved row: the answer only") << "343151a"
                                                             << "解答 6手 3 4 3 1 5 1";
    QTest::newRow("問題作成") << "n"
                              << "新しい問題 {row}";
    QTest::newRow("問題作成 after moves and the answer") << "15an"
                                                         << "新しい問題 {row}";
    QTest::newRow("やり直し") << "15r"
                              << "やり直し 1 2 8 9 6 5 4 3 7";
    QTest::newRow("やり直し from the solved row") << "343151r"
                                                  << "やり直し 1 2 8 9 6 5 4 3 7";
    QTest::newRow("a typed count: nothing shown changes") << "c"
                                                          << "";
}

void TestWindowScreenReader::sentenceAfterEachEvent() {
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    Window w;
    ToldSentences told(w.form.screenReader());
    QVERIFY(shownAndActive(w));
    w.startUp();
    QCOMPARE(told.take(), QStringList{"問題 1 2 8 9 6 5 4 3 7"});
    press(w, keys.chopped(1));
    told.take();
    press(w, keys.right(1));
    expected.replace("{row}", spoken(w.shown("TEXT15")));
    const QStringList sentences = expected.isEmpty() ? QStringList() : QStringList{expected};
    QCOMPARE(told.take(), sentences);
    QVERIFY(!expected.contains(SPOKEN_AS_WORDS));
    // What the notification says now is what it said last.
    if (!expected.isEmpty()) QCOMPARE(w.form.screenReader().lastTold(), expected);
}

// F7 from wherever the focus is, or the menus' 今の状況: the row, whether it is
// in order, the count and the operations pressed, the last 20 of a longer list.
void TestWindowScreenReader::statusOnAsking_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus"); // a control's name, or the window itself
    QTest::addColumn<QString>("expected");
    QTest::newRow("at start, on the window") << ""
                                             << ""
                                             << "1 2 8 9 6 5 4 3 7 0手 操作順序なし";
    QTest::newRow("after moves, on a button") << "135"
                                              << "BUTTON7"
                                              << "7 6 2 1 3 4 5 8 9 3手 操作順序 1 3 5";
    QTest::newRow("in the count box") << "1"
                                      << "EDIT1"
                                      << "9 8 2 1 6 5 4 3 7 1手 操作順序 1";
    QTest::newRow("solved") << "343151"
                            << ""
                            << "1 2 3 4 5 6 7 8 9 そろっています 6手 操作順序 3 4 3 1 5 1";
    QTest::newRow("22 moves: the last 20") << "1212121212121212121234"
                                           << ""
                                           << "{row} 22手 操作順序 最後の20手 1 2 1 2 1 2 1 2 1 "
                                              "2 1 2 1 2 1 2 1 2 3 4";
}

void TestWindowScreenReader::statusOnAsking() {
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(QString, expected);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    press(w, keys);
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    const QStringList before = {w.shown("TEXT15"), w.shown("TEXT17"), w.shown("TEXT4")};
    ToldSentences told(w.form.screenReader());
    QTest::keyClick(focused, Qt::Key_F7);
    expected.replace("{row}", spoken(w.shown("TEXT15")));
    QCOMPARE(told.take(), QStringList{expected});
    QVERIFY(!expected.contains(SPOKEN_AS_WORDS));
    // Asking changes nothing and queues nothing.
    QCOMPARE(pendingEvents(w.form), std::size_t{0});
    QCOMPARE(QStringList({w.shown("TEXT15"), w.shown("TEXT17"), w.shown("TEXT4")}), before);
    // The menus' entry says the same.
    QVERIFY(!rightClickMenu(w.widget("TEXT4"), QStringLiteral("今の状況(&J)")).isEmpty());
    QCOMPARE(told.take(), QStringList{expected});
}

// A held key makes a move for each of its repeats, as the window shows; the
// screen reader hears the row once, when the key is let go or when its
// repeats pause (a release lost to a change of focus).
void TestWindowScreenReader::heldKeyIsToldOnce_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("let go") << true;
    QTest::newRow("repeats pause, no release") << false;
}

void TestWindowScreenReader::heldKeyIsToldOnce() {
    QFETCH(bool, released);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    ToldSentences told(w.form.screenReader());
    sendKey(&w.form, QEvent::KeyPress, Qt::Key_F1, false);
    for (int i = 0; i < 4; ++i)
        sendKey(&w.form, QEvent::KeyPress, Qt::Key_F1, true);
    if (released) sendKey(&w.form, QEvent::KeyRelease, Qt::Key_F1, false);
    for (int i = 0; i < 5; ++i)
        w.turn();
    QCOMPARE(w.shown("TEXT17"), QString(" 5"));
    QStringList heard;
    QTRY_VERIFY_WITH_TIMEOUT(!(heard += told.take()).isEmpty(), 4000);
    QTest::qWait(1600); // and nothing after it
    heard += told.take();
    QCOMPARE(heard, QStringList{"F1 9 8 2 1 6 5 4 3 7"});
    // A key pressed afterwards is told at once again.
    QTest::keyClick(&w.form, Qt::Key_F3);
    w.turn();
    QCOMPARE(told.take(), QStringList{"F3 9 8 2 1 3 4 5 6 7"});
}

// Flat review reads the labels by their accessible names: the history rows,
// the operation order and the answer digit by digit, the count with its unit,
// an empty one as なし (not as white space).
void TestWindowScreenReader::labelsReadDigitByDigit() {
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    press(w, "135");
    w.click("BUTTON7");
    w.turn();
    const auto name = [&](const char* control) { return w.widget(control)->accessibleName(); };
    QCOMPARE(name("TEXT11"), QString("なし"));
    QCOMPARE(name("TEXT12"), QString("1 2 8 9 6 5 4 3 7"));
    QCOMPARE(name("TEXT15"), QString("7 6 2 1 3 4 5 8 9"));
    QCOMPARE(name("TEXT4"), QString("1 3 5"));
    QCOMPARE(name("TEXT5"), QString("3 4 3 1 5 1"));
    QCOMPARE(name("TEXT17"), QString("3手"));
    press(w, "r");
    QCOMPARE(name("TEXT4"), QString("なし"));
    QCOMPARE(name("TEXT5"), QString("なし"));
    QCOMPARE(name("TEXT14"), QString("なし"));
    press(w, "343151");
    QCOMPARE(name("TEXT17"), QString("6手 正解です"));
}

// At start the window itself has the focus; a screen reader names it by its
// label, the notification saying the row to solve, and reads its description,
// the keys (F6, F7 and the Menu key among them), after it. Once the player has
// moved on (a key told, or the focus moved) the window is named by its title
// again, and describes its keys while it has the focus itself.
void TestWindowScreenReader::windowIsLabelledByTheRowAtStart_data() {
    QTest::addColumn<QString>("onward"); // a key, or the control given the focus
    QTest::newRow("a move") << "F1";
    QTest::newRow("F7") << "F7";
    QTest::newRow("the focus on a button") << "BUTTON8";
}

void TestWindowScreenReader::windowIsLabelledByTheRowAtStart() {
    QFETCH(QString, onward);
    Window w;
    QVERIFY(shownAndActive(w));
    w.form.setFocus();
    w.startUp();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.form);
    const auto labels = [&] {
        QStringList texts;
        for (const auto& [label, relation] : window->relations(QAccessible::Label))
            texts << label->text(QAccessible::Name);
        return texts;
    };
    QCOMPARE(labels(), QStringList{"問題 1 2 8 9 6 5 4 3 7"});
    QCOMPARE(window->text(QAccessible::Name), QString("Torvelo"));
    const QString keys = w.form.accessibleDescription();
    for (const char* key : {"F1", "F6", "F7", "Menu"})
        QVERIFY2(keys.contains(key), qPrintable(keys));
    QVERIFY(!keys.contains(SPOKEN_AS_WORDS));

    if (onward.startsWith(u'F')) {
        // F7 asks the window alone: nothing waits for the main loop.
        QTest::keyClick(&w.form, onward == "F1" ? Qt::Key_F1 : Qt::Key_F7);
        if (onward == "F1") w.turn();
        QCOMPARE(w.form.accessibleDescription(), keys);
    } else {
        w.widget(qPrintable(onward))->setFocus();
        QCOMPARE(w.form.accessibleDescription(), QString());
        w.form.setFocus();
        QCOMPARE(w.form.accessibleDescription(), keys);
    }
    QCOMPARE(labels(), QStringList());
    QCOMPARE(window->text(QAccessible::Name), QString("Torvelo"));
}

// A box of the game's takes the focus and gives it back as it closes; a screen
// reader then says the window's name and the control with the focus again.
// The player heard that control's description on the way to it (the window
// itself, its key hint): it is held back until the focus moves on from it.
void TestWindowScreenReader::noDescriptionAgainAfterABox_data() {
    QTest::addColumn<QString>("focus"); // a control's name, or the window itself
    QTest::newRow("a button") << "BUTTON7";
    QTest::newRow("the count box") << "EDIT1";
    QTest::newRow("the window itself") << "";
}

void TestWindowScreenReader::noDescriptionAgainAfterABox() {
    QFETCH(QString, focus);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const QString description = focused->accessibleDescription();
    QVERIFY(!description.isEmpty());
    // The window's menu from the keys, 最短手順 chosen by its letter, and its
    // box closed as soon as it shows.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            QTest::keyClick(menu, Qt::Key_S);
        else if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
    watch.start();
    QTest::keyClick(w.form.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    watch.stop();
    // The window manager activates the window again once the box has gone.
    w.form.activateWindow();
    QTRY_VERIFY(w.form.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(focused->accessibleDescription(), QString());
    // On its way back from a box the focus may pass the window itself for a
    // moment, as a busy window manager activates the window late (seen under
    // Orca): that is no moving on. Qt's signals, as the platform made them.
    emit qApp->focusChanged(nullptr, &w.form);
    emit qApp->focusChanged(&w.form, focused);
    QCOMPARE(focused->accessibleDescription(), QString());
    QCOMPARE(w.form.accessibleDescription(), QString());
    // On to another control and back: described again.
    w.widget("BUTTON1")->setFocus();
    focused->setFocus();
    QCOMPARE(focused->accessibleDescription(), description);
}
// A count of n makes an answer of n operations. Up to 20 it is read whole;
// past that its length is told, and its first 20 operations, as the window
// shows them. In `expected`, {answer} stands for the whole answer as it is
// spoken and {first 20} for its first 20 operations.
void TestWindowScreenReader::longAnswerIsToldByItsLength_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("20, read whole") << 20 << "解答 20手 {answer}";
    QTest::newRow("21") << 21 << "解答 21手 最初の20手 {first 20}";
    QTest::newRow("25") << 25 << "解答 25手 最初の20手 {first 20}";
}

void TestWindowScreenReader::longAnswerIsToldByItsLength() {
    QFETCH(int, count);
    QFETCH(QString, expected);
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    w.form.setText("EDIT1", std::to_string(count));
    w.turn();
    w.click("BUTTON6");
    w.turn();
    ToldSentences told(w.form.screenReader());
    w.click("BUTTON7");
    w.turn();
    const QString answer = w.shown("TEXT5");
    QCOMPARE(answer.size(), count);
    expected.replace("{answer}", spoken(answer)).replace("{first 20}", spoken(answer.left(20)));
    QCOMPARE(told.take(), QStringList{expected});
}

// The notification is no control: the window's widgets and its children for
// a screen reader are the layout's 22 alone. To a screen reader it is a
// notification that says the last sentence told, in a status line of the
// window's (so that Orca does not say 通知 before each sentence), which is no
// control either.
void TestWindowScreenReader::notificationIsNoControl() {
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    int widgets = 0;
    for (QObject* child : w.form.children())
        widgets += child->isWidgetType();
    QCOMPARE(widgets, 22);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.form);
    QCOMPARE(window->childCount(), 22);
    for (int i = 0; i < window->childCount(); ++i) {
        QVERIFY(window->child(i)->role() != QAccessible::Notification);
        QVERIFY(window->child(i)->role() != QAccessible::StatusBar);
    }

    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(&w.form.screenReader());
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("問題 1 2 8 9 6 5 4 3 7"));
    QCOMPARE(window->indexOfChild(notice), -1);
    QAccessibleInterface* line = notice->parent();
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QCOMPARE(line->parent(), window);
    QCOMPARE(window->indexOfChild(line), -1);
    QCOMPARE(line->child(line->indexOfChild(notice)), notice);
}

QTEST_MAIN(TestWindowScreenReader)
#include "tst_window_screen_reader.moc"
