// The built window against its layout: controls, order, geometry, fonts,
// colours, and how labels show what the engine writes into them.
#include "../support/pixels.h"
#include "../support/rows.h"
#include "../support/window_probe.h"
#include "app/translations.h"
#include "window/cp932.h"
#include "window/layout.h"
#include "window/mainform.h"

#include <QAccessible>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace torvelo;
using namespace torvelo::testing;

Q_DECLARE_METATYPE(Text)

namespace {

QRect rectOf(const ControlSpec& spec) {
    return QRect(spec.x, spec.y, spec.width, spec.height);
}

// The installed face each of the layout's faces should end up in.
QString expectedFamily(const char* face) {
    static const std::map<std::string, QString> families = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＤＨＰ平成ゴシックW5", "IPAPGothic"},
        {"FixedSys", "IPAGothic"},
    };
    return families.at(face);
}

bool allPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
    return true;
}

QImage imageOf(QWidget* widget) {
    return widget->grab().toImage();
}

// 16,777,215 operation digits: the answer to a problem of 16777215 steps.
Text longestAnswer() {
    Text digits(16777215, '1');
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = static_cast<char>('1' + i % 5);
    return digits;
}

Text repeated(const Text& piece, std::size_t times) {
    Text out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
  private slots:
    void controls_data();
    void controls();
    void creationOrder();
    void geometryRules();
    void window();
    void staysWithinItsGrid_data();
    void staysWithinItsGrid();
    void framePutBesideItsPlace();
    void managerThatCentres();
    void textsByName();
    void labelShowsWhatFits_data();
    void labelShowsWhatFits();
    void carriageReturnShowsNothing();
    void blankLabelIsBackground_data();
    void blankLabelIsBackground();
    void qtTextsAreJapanese();
    void screenReadersReadNamesAndPurposes_data();
    void screenReadersReadNamesAndPurposes();
    void screenReaderHearsNoCarriageReturn();
};

void TestWindowLayout::controls_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < LAYOUT.size(); ++i)
        QTest::newRow(LAYOUT[i].name.data()) << static_cast<int>(i);
}

void TestWindowLayout::controls() {
    QFETCH(int, index);
    const ControlSpec& spec = LAYOUT[static_cast<std::size_t>(index)];
    MAINFORM form;
    QWidget* widget = testing::widget(form, spec.name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &form);
    QCOMPARE(widget->geometry(), rectOf(spec));
    QVERIFY(widget->isVisibleTo(&form));
    QVERIFY(widget->isEnabled());

    const QString initial = QString::fromUtf8(spec.text);
    QVERIFY(form.text(spec.name) == torvelo::cp932Text(initial));

    QCOMPARE(widget->palette().color(QPalette::WindowText), QColor::fromRgb(spec.textColour));
    QCOMPARE(widget->palette().color(QPalette::Window), QColor::fromRgb(spec.background));

    QCOMPARE(widget->font().family(), QString::fromUtf8(spec.face));
    QCOMPARE(widget->font().pixelSize(), pixelsFor(spec.points));
    QCOMPARE(QFontInfo(widget->font()).family(), expectedFamily(spec.face));

    switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::Ruler: {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), initial);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->wordWrap(), spec.wrap);
        QCOMPARE(label->alignment(), spec.alignment);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        break;
    }
    case ControlKind::Button: {
        auto* button = qobject_cast<QPushButton*>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), initial);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        break;
    }
    case ControlKind::Edit: {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        QVERIFY(edit);
        QCOMPARE(edit->text(), initial);
        QCOMPARE(edit->alignment(), spec.alignment);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor::fromRgb(spec.textColour));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor::fromRgb(spec.background));
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
        break;
    }
    }
}

void TestWindowLayout::creationOrder() {
    QStringList order;
    for (std::string_view name : CONTROL_NAMES)
        order << QString::fromUtf8(name.data(), qsizetype(name.size()));
    MAINFORM form;
    QStringList built;
    for (QObject* child : form.children())
        if (child->isWidgetType()) built << child->objectName();
    QCOMPARE(built, order);
}

// Properties of the layout itself, which a mistyped number would break.
void TestWindowLayout::geometryRules() {
    const QRect client(0, 0, torvelo::CLIENT_WIDTH, torvelo::CLIENT_HEIGHT);
    int labels = 0, buttons = 0, edits = 0;
    for (const ControlSpec& spec : LAYOUT) {
        const QString name = QString::fromUtf8(spec.name.data(), spec.name.size());
        QVERIFY2(spec.x % 11 == 0 && spec.y % 11 == 0 && spec.width % 11 == 0 &&
                     spec.height % 11 == 0,
                 qPrintable(name + " is off the 11-pixel grid"));
        QVERIFY2(client.contains(rectOf(spec)), qPrintable(name + " leaves the client area"));
        QVERIFY2(!FREE_BAND.intersects(rectOf(spec)),
                 qPrintable(name + " lies in the diagram's band"));
        for (const ControlSpec& other : LAYOUT)
            if (&other != &spec)
                QVERIFY2(!rectOf(spec).intersects(rectOf(other)),
                         qPrintable(name + " overlaps another control"));
        labels += spec.kind == ControlKind::Label || spec.kind == ControlKind::Ruler;
        buttons += spec.kind == ControlKind::Button;
        edits += spec.kind == ControlKind::Edit;
    }
    QCOMPARE(labels, 13);
    QCOMPARE(buttons, 8);
    QCOMPARE(edits, 1);
}

void TestWindowLayout::window() {
    MAINFORM form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Torvelo"));
    QCOMPARE(form.size(), QSize(640, 468));
    QCOMPARE(form.maximumSize(), QSize(640, 468));
    QCOMPARE(form.pos(), QPoint(15, 14));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Maximising could only make it larger than its grid: not offered.
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 255, 255));
    QCOMPARE(form.font().family(), QStringLiteral("FixedSys"));
    QCOMPARE(form.font().pixelSize(), 18);
    QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("IPAGothic"));
}

void TestWindowLayout::staysWithinItsGrid_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QSize>("size");   // of the client area once it has settled
    QTest::addColumn<QPoint>("place"); // where the player had moved it before, if anywhere
    const QPoint start(15, 14);
    QTest::newRow("maximised") << "maximise" << QSize(640, 468) << start;
    QTest::newRow("full screen") << "full screen" << QSize(640, 468) << start;
    QTest::newRow("resized past its limit") << "resize 900 700" << QSize(640, 468) << start;
    QTest::newRow("wider only") << "resize 900 300" << QSize(640, 300) << start;
    QTest::newRow("smaller") << "resize 300 200" << QSize(300, 200) << start;
    QTest::newRow("moved, then maximised") << "maximise" << QSize(640, 468) << QPoint(200, 150);
    QTest::newRow("moved, then full screen")
        << "full screen" << QSize(640, 468) << QPoint(200, 150);
}

// What some window managers do to it whatever its limit says (mutter
// maximises, fluxbox also makes it full-screen, fluxbox and icewm resize it
// past its limit): once they have had their say, the window stands where the
// player had it, out of the manager's state, no larger than the grid, and a
// smaller window stays small. The state is the platform window's: the widget's
// own flag is cleared by a resize whatever the platform window's state.
void TestWindowLayout::staysWithinItsGrid() {
    QFETCH(QString, how);
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    MAINFORM form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Through the platform window, as a window manager's configure arrives.
    QWindow* window = form.windowHandle();
    if (place != form.pos()) {
        window->setFramePosition(place); // the player's drag
        QTest::qWait(600);               // and the window kept still there
        QCOMPARE(form.pos(), place);
    }
    // The sizes the window is given, so that the test waits for the
    // manager's change to arrive before it looks for the window's answer.
    struct Sizes : QObject {
        QSize largest;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize)
                largest = largest.expandedTo(static_cast<QResizeEvent*>(event)->size());
            return false;
        }
    } sizes;
    form.installEventFilter(&sizes);
    if (how == "maximise")
        window->showMaximized();
    else if (how == "full screen")
        window->showFullScreen();
    else
        window->resize(how.section(' ', 1, 1).toInt(), how.section(' ', 2, 2).toInt());
    if (how != "resize 300 200")
        QTRY_VERIFY(sizes.largest.width() > 640); // the manager has had its say
    QTRY_COMPARE(form.size(), size);
    QTRY_COMPARE(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen),
                 Qt::WindowNoState);
    QTRY_COMPARE(form.pos(), place);
    QTest::qWait(50); // and no later change undoes it
    QCOMPARE(form.size(), size);
    QCOMPARE(form.pos(), place);
}

// A manager that puts the frame a few pixels beside the place the window asks
// for as it comes back (fluxbox, by its border's width): the window makes up
// for it, and stands at the player's corner once the manager is done.
void TestWindowLayout::framePutBesideItsPlace() {
    MAINFORM form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWindow* window = form.windowHandle();
    const QPoint place = form.pos();
    window->showMaximized();
    QTRY_VERIFY(form.width() > 640);
    QTRY_VERIFY(form.pos() == place && form.width() == 640 &&
                !(window->windowStates() & Qt::WindowMaximized));
    // From now on the manager puts the frame 5 pixels right of and below
    // wherever it is asked to.
    struct Manager : QObject {
        QPoint put;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = static_cast<QWidget*>(watched);
            if (event->type() == QEvent::Move && widget->pos() != put) {
                put = widget->pos() + QPoint(5, 5);
                QTimer::singleShot(0, widget, [widget, to = put] { widget->move(to); });
            }
            return false;
        }
    } manager;
    form.installEventFilter(&manager);
    manager.put = place + QPoint(5, 5); // where the manager put it back
    form.move(manager.put);
    QTRY_COMPARE_WITH_TIMEOUT(form.pos(), place, 3000);
    QTest::qWait(600); // and it stays there once calm
    QCOMPARE(form.pos(), place);
}

// A manager that centres the window whenever it asks for a place or a size,
// and says nothing when that changes nothing (sway, for a floating X window):
// once it has put the window at its centre twice, it is not asked again, and
// the place the player then gives the window stays.
void TestWindowLayout::managerThatCentres() {
    MAINFORM form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint centre(320, 278);
    struct Manager : QObject {
        QPoint centre;
        bool active = true;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = static_cast<QWidget*>(watched);
            if (!active) return false;
            if (event->type() == QEvent::Resize && widget->width() == 640)
                QTimer::singleShot(0, widget, [widget, this] { widget->move(centre); });
            if (event->type() != QEvent::Move) return false;
            if (widget->pos() != centre)
                QTimer::singleShot(0, widget, [widget, this] { widget->move(centre); });
            return true; // the window never hears of it
        }
    } manager;
    manager.centre = centre;
    form.installEventFilter(&manager);
    form.windowHandle()->resize(900, 700); // past the limit
    QTRY_COMPARE_WITH_TIMEOUT(form.width(), 640, 3000);
    QTRY_COMPARE(form.pos(), centre);
    QTest::qWait(1500); // the guard has had its say
    manager.active = false;
    const QPoint place(100, 80);
    form.windowHandle()->setFramePosition(place); // the player's move
    QTest::qWait(1500);
    QCOMPARE(form.pos(), place);
}

void TestWindowLayout::textsByName() {
    MAINFORM form;
    form.setText("text4", "135");
    QVERIFY(form.text("TEXT4") == "135");
    QVERIFY(form.text("Text4") == "135");
    QCOMPARE(qobject_cast<QLabel*>(widget(form, "TEXT4"))->text(), QStringLiteral("135"));

    // Bytes that are not cp932 still read back exactly as written.
    const Text odd = "\x80\xFF\x82";
    form.setText("TEXT5", odd);
    QVERIFY(form.text("TEXT5") == odd);

    // Label writes wake nothing; the edit box's does.
    QCOMPARE(pendingEvents(form), std::size_t(0));
    form.setText("EDIT1", " 6");
    QVERIFY(form.text("edit1") == " 6");
    QCOMPARE(pendingEvents(form), std::size_t(1));
    // The program's own text goes into the edit box unchanged, odd bytes and
    // full-width digits too.
    form.setText("EDIT1", "\x80 6");
    QVERIFY(form.text("EDIT1") == "\x80 6");
    form.setText("EDIT1", "\x82\x50\x82\x51");
    QCOMPARE(qobject_cast<QLineEdit*>(widget(form, "EDIT1"))->text(), QStringLiteral("１２"));

    QVERIFY_THROWS_EXCEPTION(torvelo::UnknownControl, form.setText("TEXT6", "x"));
    QVERIFY_THROWS_EXCEPTION(torvelo::UnknownControl, form.text("EDIT2"));
}

void TestWindowLayout::labelShowsWhatFits_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Text>("huge");
    QTest::addColumn<int>("enough"); // bytes that more than fill the label
    QTest::newRow("longest answer in TEXT5") << QByteArray("TEXT5") << longestAnswer() << 400;
    QTest::newRow("operation order in TEXT4") << QByteArray("TEXT4") << longestAnswer() << 400;
    QTest::newRow("wrapping words in a history row")
        << QByteArray("TEXT11") << repeated("1 2 3 4 5 ", 1000000) << 400;
    QTest::newRow("double-byte text in TEXT17")
        << QByteArray("TEXT17") << repeated(" 6" + SOLVED_TEXT, 100000) << 160;
}

// A label is handed only what can be visible: it looks the same as with a text
// that merely fills it, yet reads back every byte.
void TestWindowLayout::labelShowsWhatFits() {
    QFETCH(QByteArray, name);
    QFETCH(Text, huge);
    QFETCH(int, enough);
    MAINFORM form;
    auto* label = qobject_cast<QLabel*>(widget(form, name.constData()));

    form.setText(name.constData(), huge.substr(0, static_cast<std::size_t>(enough)));
    const QImage filled = imageOf(label);
    form.setText(name.constData(), huge);
    QVERIFY(form.text(name.constData()) == huge);
    QVERIFY(label->text().size() < 5000);
    QCOMPARE(imageOf(label), filled);
}

// ROW_TEXT ends in a carriage return that must not show as a glyph.
void TestWindowLayout::carriageReturnShowsNothing() {
    MAINFORM form;
    QWidget* row = widget(form, "TEXT15");
    form.setText("TEXT15", "4 3 2 1 5 6 7 8 9 ");
    const QImage withoutReturn = imageOf(row);
    form.setText("TEXT15", "4 3 2 1 5 6 7 8 9 \r");
    QCOMPARE(imageOf(row), withoutReturn);
    QVERIFY(!allPixels(withoutReturn, qRgb(255, 255, 255)));
}

void TestWindowLayout::blankLabelIsBackground_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Text>("text");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("empty history row") << QByteArray("TEXT11") << Text() << qRgb(255, 255, 255);
    QTest::newRow("blank history row") << QByteArray("TEXT12") << Text(" ") << qRgb(255, 255, 255);
    QTest::newRow("ten blanks") << QByteArray("TEXT13") << BLANK_ROW << qRgb(255, 255, 255);
    QTest::newRow("blank on yellow") << QByteArray("TEXT16") << Text(" ") << qRgb(255, 255, 0);
    QTest::newRow("empty on cyan") << QByteArray("TEXT18") << Text() << qRgb(0, 255, 255);
}

// An empty label and one holding blanks look alike: their background, whole.
void TestWindowLayout::blankLabelIsBackground() {
    QFETCH(QByteArray, name);
    QFETCH(Text, text);
    QFETCH(QRgb, background);
    MAINFORM form;
    form.setText(name.constData(), text);
    QVERIFY(allPixels(imageOf(widget(form, name.constData())), background));
}

// The edit box's own menu, which Qt writes, speaks the window's language.
void TestWindowLayout::qtTextsAreJapanese() {
    QVERIFY(torvelo::useJapaneseQtTexts());
    MAINFORM form;
    auto* edit = qobject_cast<QLineEdit*>(widget(form, "EDIT1"));
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    int entries = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        ++entries;
        const QString text = action->text();
        QVERIFY2(
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; }),
            qPrintable(text));
    }
    QCOMPARE(entries, 7); // undo, redo, cut, copy, paste, delete, select all
}

void TestWindowLayout::screenReadersReadNamesAndPurposes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");      // the visible text; null: not checked
    QTest::addColumn<QString>("description"); // what the control is for
    auto row = [](const char* name, const char* spoken, const char* description) {
        QTest::newRow(name) << name << (spoken ? QString(spoken) : QString()) << description;
    };
    // Every control, each described in its own words: a description copied
    // from its neighbour would tell a blind player the wrong cells.
    row("TEXT1", "Torvelo", "");
    row("TEXT2", "１ 2 3 4 5 6 7 8 9", "マスの番号 1から9");
    row("BUTTON1", "Ｆ１", "1から4番目のマスを逆順にする");
    row("BUTTON2", "Ｆ２", "2から5番目のマスを逆順にする");
    row("BUTTON3", "Ｆ３", "5から8番目のマスを逆順にする");
    row("BUTTON4", "Ｆ４", "6から9番目のマスを逆順にする");
    row("BUTTON5", "Ｆ５", "列の両端をまたいで 8 9 1 2番目のマスを逆順にする");
    row("BUTTON6", "問題作成", "新しい問題を作る");
    row("BUTTON7", "解答", "問題を作ったときの並びをそろえる手順を表示する");
    row("EDIT1", "回数の入力欄", "問題を作るときに崩す回数"); // no text of its own to be named by
    row("TEXT11", "なし", "4手前の並び");                     // read as empty, not as white space
    row("TEXT12", "なし", "3手前の並び");
    row("TEXT13", "なし", "2手前の並び");
    row("TEXT14", "なし", "1手前の並び");
    row("TEXT15", "なし", "今の並び");
    row("TEXT16", "変換回数", "");
    row("TEXT17", "なし", "これまでの手数");
    row("BUTTON8", "やり直し", "問題を作ったときの並びからやり直す");
    row("TEXT18", " 操作順序", "");
    row("TEXT3", nullptr, "連絡先"); // the contact address is the build's
    row("TEXT4", "なし", "これまでに使った操作の番号");
    row("TEXT5", "なし", "問題を作ったときの並びをそろえる手順");
}

void TestWindowLayout::screenReadersReadNamesAndPurposes() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QFETCH(QString, description);
    MAINFORM form;
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(widget(form, name.toStdString()));
    QVERIFY(control);
    if (!spoken.isNull()) QCOMPARE(control->text(QAccessible::Name), spoken);
    QCOMPARE(control->text(QAccessible::Description), description);
}

// A history row ends in a carriage return that nobody sees: a screen reader
// must not speak it, while the game reads the row back exactly.
void TestWindowLayout::screenReaderHearsNoCarriageReturn() {
    MAINFORM form;
    form.setText("TEXT15", "4 3 2 1 5 6 7 8 9 \r");
    const QString spoken =
        QAccessible::queryAccessibleInterface(widget(form, "TEXT15"))->text(QAccessible::Name);
    QVERIFY2(!spoken.contains(u'\r'), qPrintable(spoken));
    QCOMPARE(spoken, QStringLiteral("4 3 2 1 5 6 7 8 9"));
    QVERIFY(form.text("TEXT15") == "4 3 2 1 5 6 7 8 9 \r");
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
