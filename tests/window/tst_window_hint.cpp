// 次の一手 and its key F6: the button it lights and the sentence it says, that
// it changes nothing, where the key works, and when it may be asked for.
#include "../support/routines.h"
#include "engine/shortest.h"
#include "window/screen_reader.h"
#include "window/widgets.h"
#include "window_fixture.h"

#include <algorithm>
#include <functional>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

const QString ENTRY = QStringLiteral("次の一手(&N)");

GameButton* operationButton(Window& w, int n) {
    return qobject_cast<GameButton*>(w.widget(qPrintable(QStringLiteral("BUTTON%1").arg(n))));
}

// The operations whose buttons are lit, as their digits.
QString litButtons(Window& w) {
    QString lit;
    for (int n = 1; n <= 5; ++n)
        if (operationButton(w, n)->isLit()) lit += QChar(u'0' + n);
    return lit;
}

// The board set to the row whose shortest way is `way`, by applying the way
// backwards from the ordered row: every operation is its own inverse.
void setRowOf(Window& w, const QString& way) {
    w.game.orderBoard();
    for (auto op = way.crbegin(); op != way.crend(); ++op)
        applyRoutine(w.game, op->digitValue());
}

// A problem on the board (the first one), then the row of that way.
void setRow(Window& w, const QString& way) {
    w.startUp();
    setRowOf(w, way);
}

void pressF6(Window& w) {
    QTest::keyClick(w.form.windowHandle(), Qt::Key_F6);
}

// What the screen shows of a widget: its window's backing store, which a
// widget's change reaches only through the repaint it asks for (grab() paints
// the widget afresh, whether or not it asked).
QImage onScreen(QWidget* widget) {
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestWindowHint : public QObject {
    Q_OBJECT

  private slots:
    void lightsTheNextOperation_data();
    void lightsTheNextOperation();
    void theKeyWorksWhereverTheFocusIs_data();
    void theKeyWorksWhereverTheFocusIs();
    void aHeldKeyAsksOnce();
    void theMenusOfferIt_data();
    void theMenusOfferIt();
    void nothingWhileAProblemIsMade();
    void theLightGoesOut();
    void aLitButtonStandsOut();
};

// Each row: the board, its shortest way as `torvelo --shortest` prints it, and
// what the hint says beside the lit button, which is the way's first digit.
void TestWindowHint::lightsTheNextOperation_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("one away") << "1 2 3 4 8 7 6 5 9"
                              << "3"
                              << "次は F3 最短であと1手";
    QTest::newRow("eight away") << "7 6 3 2 8 9 1 4 5"
                                << "51432121"
                                << "次は F5 最短であと8手";
    QTest::newRow("the worked example") << "3 2 1 5 7 6 4 9 8"
                                        << "432124"
                                        << "次は F4 最短であと6手";
    QTest::newRow("sixteen away, the farthest") << "1 3 8 2 4 5 7 9 6"
                                                << "1432132134325435"
                                                << "次は F1 最短であと16手";
    QTest::newRow("in order") << "1 2 3 4 5 6 7 8 9"
                              << ""
                              << "今の並びはすでにそろっています";
}

void TestWindowHint::lightsTheNextOperation() {
    QFETCH(QString, row);
    QFETCH(QString, way);
    QFETCH(QString, sentence);
    Window w;
    QVERIFY(shownAndActive(w));
    setRow(w, way);
    QCOMPARE(QString::fromStdString(w.row()), row);
    QCOMPARE(QString::fromStdString(shortestWay(w.game.board()).operations), way);
    const QStringList before = everything(w, true);

    pressF6(w);
    QCOMPARE(litButtons(w), way.left(1));
    QCOMPARE(w.form.screenReader().lastTold(), sentence);
    QCOMPARE(everything(w, true), before);
}

void TestWindowHint::theKeyWorksWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the window") << "";
    QTest::newRow("an operation button") << "BUTTON2";
    QTest::newRow("問題作成") << "BUTTON6";
    QTest::newRow("the count box") << "EDIT1";
}

// F6 from anywhere, the count box too: it types nothing there, queues nothing
// and leaves the focus where it was.
void TestWindowHint::theKeyWorksWhereverTheFocusIs() {
    QFETCH(QString, focus);
    Window w;
    QVERIFY(shownAndActive(w));
    setRow(w, "432124");
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    const QStringList before = everything(w, true);
    const QString countBox = w.shown("EDIT1");

    pressF6(w);
    QCOMPARE(litButtons(w), QString("4"));
    QVERIFY(focused->hasFocus());
    QCOMPARE(w.shown("EDIT1"), countBox);
    QCOMPARE(everything(w, true), before);

    // With a modifier the key is not the game's.
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        setRowOf(w, "3");
        QTest::keyClick(w.form.windowHandle(), Qt::Key_F6, modifier);
        QVERIFY2(!operationButton(w, 3)->isLit(), qPrintable(QString::number(modifier)));
    }
}

// Held down, the key gives its hint once, whatever the platform repeats: even
// when the player follows it with the mouse meanwhile, the repeats neither
// light the next button nor tell its sentence over what the move told.
void TestWindowHint::aHeldKeyAsksOnce() {
    Window w;
    QVERIFY(shownAndActive(w));
    setRow(w, "432124");
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_F6, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&w.form, &event);
    };
    send(QEvent::KeyPress, false);
    QCOMPARE(litButtons(w), QString("4"));
    w.click("BUTTON4");
    w.turn();
    const QString moveTold = w.form.screenReader().lastTold();
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    QCOMPARE(w.form.screenReader().lastTold(), moveTold);
    QCOMPARE(litButtons(w), QString("4"));
}

void TestWindowHint::theMenusOfferIt_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("the window's menu") << "TEXT4";
    QTest::newRow("the count box's menu") << "EDIT1";
}

void TestWindowHint::theMenusOfferIt() {
    QFETCH(QString, where);
    Window w;
    QVERIFY(shownAndActive(w));
    setRow(w, "51432121");
    // A menu takes the focus while it is open; that is the menu's, not the
    // hint's.
    const QStringList before = everything(w);

    const QStringList entries = rightClickMenu(w.widget(qPrintable(where)), ENTRY);
    QCOMPARE(entries.mid(entries.indexOf("最短手順(&S)"), 2), QStringList({"最短手順(&S)", ENTRY}));
    QCOMPARE(litButtons(w), QString("5"));
    QCOMPARE(w.form.screenReader().lastTold(), QString("次は F5 最短であと8手"));
    QCOMPARE(everything(w), before);
}

// While a problem is being made the board is no problem yet: the entry is
// disabled and the key lights nothing.
void TestWindowHint::nothingWhileAProblemIsMade() {
    Window w;
    QVERIFY(shownAndActive(w));
    w.startUp();
    w.form.setText("EDIT1", "2000000");
    w.turn();
    QStringList entries;
    bool enabled = true;
    bool midScramble = false;
    QString lit = "not asked";
    QTimer::singleShot(0, [&] {
        midScramble = w.game.answerLog().empty();
        pressF6(w);
        lit = litButtons(w);
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                entries = menuEntries(menu);
                enabled = menuEntry(menu, ENTRY)->isEnabled();
                menu->close();
            }
        });
        rightClick(&w.form);
    });
    w.click("BUTTON6");
    w.turn();
    QVERIFY(midScramble);
    QCOMPARE(lit, QString());
    QVERIFY(!w.form.screenReader().lastTold().startsWith("次は"));
    QVERIFY(entries.contains(ENTRY));
    QVERIFY(!enabled);
}

// About a second, then the button is drawn as before. Asked again after a
// move, before then, the new button alone is lit: the first light goes out.
void TestWindowHint::theLightGoesOut() {
    Window w;
    QVERIFY(shownAndActive(w));
    setRow(w, "51432121");
    pressF6(w);
    QCOMPARE(litButtons(w), QString("5"));
    w.click("BUTTON5");
    w.turn();
    pressF6(w);
    const QString next = QString::fromStdString(shortestWay(w.game.board()).operations).left(1);
    QVERIFY(next != "5");
    QCOMPARE(litButtons(w), next);
    QTRY_COMPARE_WITH_TIMEOUT(litButtons(w), QString(), 5000);
}

// Whatever the theme: lit, the button is black on yellow in a frame three
// pixels thick, with a black pointer left of its caption; on the screen as soon
// as it is lit or put out.
void TestWindowHint::aLitButtonStandsOut() {
    Window w;
    QVERIFY(shownAndActive(w));
    GameButton* button = operationButton(w, 1);
    const QImage plain = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTRY_COMPARE(onScreen(button), plain);
    button->setLit(true);
    QTRY_VERIFY(onScreen(button) != plain);
    const QImage lit = onScreen(button);
    QCOMPARE(lit, button->grab().toImage().convertToFormat(QImage::Format_RGB32));
    button->setLit(false);
    QTRY_COMPARE(onScreen(button), plain);

    const qreal scale = lit.devicePixelRatio();
    const auto at = [&](int x, int y) { return lit.pixelColor(int(x * scale), int(y * scale)); };
    const QColor black(0, 0, 0), yellow(255, 255, 0);
    const int w3 = button->width() - 3, h3 = button->height() - 3;
    for (const QPoint p : {QPoint(1, 1), QPoint(w3 + 1, h3 + 1), QPoint(button->width() / 2, 1),
                           QPoint(1, button->height() / 2)})
        QCOMPARE(at(p.x(), p.y()), black);
    QCOMPARE(at(4, 4), yellow);                   // inside the frame, above the pointer
    QCOMPARE(at(w3 - 1, h3 - 1), yellow);         // inside, bottom right
    QCOMPARE(at(8, button->height() / 2), black); // the pointer
}

QTEST_MAIN(TestWindowHint)
#include "tst_window_hint.moc"
