// What a screen reader is told after each event: the sentence, composed from
// what the window shows once the engine has run, and the channel that carries
// it (a notification shown to the accessibility layer, which is no control).
#include "window/screen_reader.h"
#include "window_fixture.h"

#include <QAccessible>
#include <string>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

// A row as the game tells it: the digits of a shown row one by one.
QString spoken(const QString& row) {
    QStringList digits;
    for (const QChar c : row)
        if (c.isDigit()) digits << QString(c);
    return digits.join(u'、');
}

} // namespace

class TestWindowScreenReader : public QObject {
    Q_OBJECT
  private slots:
    void sentenceAfterEachEvent_data();
    void sentenceAfterEachEvent();
    void longAnswerIsToldByItsLength_data();
    void longAnswerIsToldByItsLength();
    void notificationIsNoControl();
};

// The keys a row presses, after the first problem (1 2 8 9 6 5 4 3 7, solved by
// 3 4 3 1 5 1, with every draw at second 0): digits for F1 to F5, n for 問題作成,
// a for 解答, r for やり直し, c for a count typed. The last key is the event whose
// sentence is checked; in `expected`, {row} stands for the row the window shows
// afterwards, {count} for its move count and {answer} for its answer, each as
// it is spoken.
void TestWindowScreenReader::sentenceAfterEachEvent_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("F1") << "1"
                        << "9、8、2、1、6、5、4、3、7。1手目";
    QTest::newRow("each operation, counted") << "135"
                                             << "7、6、2、1、3、4、5、8、9。3手目";
    QTest::newRow("F5 from the problem") << "5"
                                         << "7、3、8、9、6、5、4、2、1。1手目";
    QTest::newRow("the solving move") << "343151"
                                      << "1、2、3、4、5、6、7、8、9。6手目。正解です";
    QTest::newRow("a move from the solved row") << "3431511"
                                                << "4、3、2、1、5、6、7、8、9。7手目";
    QTest::newRow("解答") << "a"
                          << "解答は6手。3、4、3、1、5、1";
    QTest::newRow("解答 after moves") << "12a"
                                      << "解答は6手。3、4、3、1、5、1";
    QTest::newRow("解答 on the solved row") << "343151a"
                                            << "解答は6手。3、4、3、1、5、1。正解です";
    QTest::newRow("問題作成") << "n"
                              << "新しい問題。{row}";
    QTest::newRow("問題作成 after moves and the answer") << "15an"
                                                         << "新しい問題。{row}";
    QTest::newRow("やり直し") << "15r"
                              << "やり直し。1、2、8、9、6、5、4、3、7";
    QTest::newRow("やり直し from the solved row") << "343151r"
                                                  << "やり直し。1、2、8、9、6、5、4、3、7";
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
    QCOMPARE(told.take(), QStringList{"Torvelo。問題。1、2、8、9、6、5、4、3、7"});
    for (const QChar key : keys) {
        told.take();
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
    expected.replace("{row}", spoken(w.shown("TEXT15")));
    const QStringList sentences = expected.isEmpty() ? QStringList() : QStringList{expected};
    QCOMPARE(told.take(), sentences);
    // What the notification says now is what it said last.
    if (!expected.isEmpty()) QCOMPARE(w.form.screenReader().lastTold(), expected);
}

// A count of n makes an answer of n operations. Up to 20 it is read whole;
// past that its length is told, and its first 20 operations, as the window
// shows them. In `expected`, {answer} stands for the whole answer as it is
// spoken and {first 20} for its first 20 operations.
void TestWindowScreenReader::longAnswerIsToldByItsLength_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("20, read whole") << 20 << "解答は20手。{answer}";
    QTest::newRow("21") << 21 << "解答は21手。最初の20手は{first 20}";
    QTest::newRow("25") << 25 << "解答は25手。最初の20手は{first 20}";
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
// notification of the window's that says the last sentence told.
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
    for (int i = 0; i < window->childCount(); ++i)
        QVERIFY(window->child(i)->role() != QAccessible::Notification);

    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(&w.form.screenReader());
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name),
             QStringLiteral("Torvelo。問題。1、2、8、9、6、5、4、3、7"));
    QCOMPARE(notice->parent(), window);
    QCOMPARE(window->indexOfChild(notice), -1);
}

QTEST_MAIN(TestWindowScreenReader)
#include "tst_window_screen_reader.moc"
