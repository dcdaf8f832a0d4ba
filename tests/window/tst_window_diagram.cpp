// The operation diagram on the window's persistent surface, and the copy menu.
#include "../support/pixels.h"
#include "window/copy_menu.h"
#include "window/layout.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

// Used as a fixed count: the drawn diagram holds 1220 black pixels.
int blackPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isBlack(image.pixel(x, y));
    return count;
}

} // namespace

class TestWindowDiagram : public QObject {
    Q_OBJECT

  private slots:
    void diagramSurvives_data();
    void diagramSurvives();
    void endPointsBelongToTheLines();
    void surfaceHoldsTheDiagramOnWhite();
    void copyMenuWhereTheWindowIs_data();
    void copyMenuWhereTheWindowIs();
    void copyText();
    void copyPicture();
    void textLayerForClipboard_data();
    void textLayerForClipboard();
};

// Each row names what diagramSurvives does to the window after start-up before grabbing it.
void TestWindowDiagram::diagramSurvives_data() {
    QTest::addColumn<QString>("action");
    for (const char* action :
         {"nothing", "hide and show", "minimise and restore", "shrink and enlarge", "a whole game"})
        QTest::newRow(action) << action;
}

void TestWindowDiagram::diagramSurvives() {
    QFETCH(QString, action);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.startUp();

    if (action == "hide and show") {
        w.form.hide();
        w.form.show();
    } else if (action == "minimise and restore") {
        w.form.showMinimized();
        w.form.showNormal();
    } else if (action == "shrink and enlarge") {
        w.form.resize(200, 150);
        QCOMPARE(w.form.grab().size(), QSize(200, 150));
        // The size comparison after the grab relies on this.
        w.form.resize(2000, 2000); // held at the client area's size
    } else if (action == "a whole game") {
        // Five clicks, each followed by a turn, play a game; the diagram must still be there
        // afterwards.
        for (const char* button : {"BUTTON1", "BUTTON3", "BUTTON7", "BUTTON8", "BUTTON6"}) {
            w.click(button);
            w.turn();
        }
    }
    // Hiding or minimising unexposes the window, so it is waited for again before the grab.
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    const QImage image = w.form.grab().toImage();
    QCOMPARE(image.size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    const QString wrong = diagramMismatch(image, FREE_BAND);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(blackPixels(image.copy(FREE_BAND)), 1220);
}

// Draws on the surface without showing the window; the scans run past each end so a line too long
// would raise the count and one too short would lower it.
void TestWindowDiagram::endPointsBelongToTheLines() {
    Window w;
    w.form.DRAW_DIAGRAM();
    const QImage& s = testing::surface(w.form);
    int side = 0;
    for (int y = 95; y <= 125; ++y)
        side += isBlack(s.pixel(180, y));
    QCOMPARE(side, 21); // from y 100 to y 120, both included
    QVERIFY(isWhite(s.pixel(180, 99)) && isBlack(s.pixel(180, 100)) && isBlack(s.pixel(180, 120)));
    QVERIFY(isWhite(s.pixel(180, 121)));
    int bottom = 0;
    for (int x = 170; x <= 210; ++x)
        bottom += isBlack(s.pixel(x, 120));
    QCOMPARE(bottom, 23); // from x 180 to x 202
}

void TestWindowDiagram::surfaceHoldsTheDiagramOnWhite() {
    Window w;
    QCOMPARE(testing::surface(w.form).size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    // Nothing is drawn before DRAW_DIAGRAM, so every pixel is still white.
    QCOMPARE(blackPixels(testing::surface(w.form)), 0); // white from creation
    w.form.DRAW_DIAGRAM();
    const QString wrong =
        diagramMismatch(testing::surface(w.form), testing::surface(w.form).rect());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestWindowDiagram::copyMenuWhereTheWindowIs_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("copyMenu");
    QTest::newRow("the free area") << "" << true;
    QTest::newRow("a label") << "TEXT16" << true;
    QTest::newRow("a history row") << "TEXT15" << true;
    QTest::newRow("a button") << "BUTTON1" << false;
    QTest::newRow("the edit box") << "EDIT1" << false;
}

void TestWindowDiagram::copyMenuWhereTheWindowIs() {
    QFETCH(QString, where);
    QFETCH(bool, copyMenu);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    // An empty entry stands for the form itself.
    QWidget* target = where.isEmpty() ? &w.form : w.widget(qPrintable(where));
    const QStringList entries = rightClickMenu(target);
    // The copy submenu first, the shortest way, the next operation, the status,
    // undo and redo below a separator.
    const QStringList copy = {"コピー(&Y)",
                              "  テキスト(&T)",
                              "  テキスト/グラフィック(&M)",
                              "",
                              "最短手順(&S)",
                              "次の一手(&N)",
                              "今の状況(&J)",
                              "一手戻す(&B)\tCtrl+Z",
                              "一手進める(&F)\tCtrl+Y"};
    if (copyMenu)
        QCOMPARE(entries, copy);
    else
        QVERIFY2(!entries.contains(copy[0]), qPrintable(entries.join('|')));
    // The edit box's own menu, with the shortest way, the next operation, the
    // status, undo and redo at its end; Ctrl+Z and Ctrl+Y are the box's own there.
    if (where == "EDIT1") {
        QVERIFY(entries.size() > 6);
        QCOMPARE(entries.mid(entries.size() - 6),
                 QStringList({"", "最短手順(&S)", "次の一手(&N)", "今の状況(&J)", "一手戻す(&B)",
                              "一手進める(&F)"}));
    }
    // The menu must leave nothing pending on the form once it closes.
    QCOMPARE(pendingEvents(w.form), std::size_t(0));
}

void TestWindowDiagram::copyText() {
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.form.DRAW_DIAGRAM();
    // Other text is put on the clipboard first, so a copy that did nothing would fail the
    // empty-text check.
    QApplication::clipboard()->setText("something else");
    rightClickMenu(&w.form, "テキスト(&T)");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasText());
    QCOMPARE(data->text(), QString()); // the text layer is blank
}

void TestWindowDiagram::copyPicture() {
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.startUp(); // labels and buttons are no part of the picture
    // Cleared first so that the image read back can only come from the copy.
    QApplication::clipboard()->clear();
    // The menu is opened on a label, yet the picture is still the whole client area.
    rightClickMenu(w.widget("TEXT11"), "テキスト/グラフィック(&M)");
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
    const QString wrong = diagramMismatch(image, image.rect());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(blackPixels(image), 1220);
}

// Trailing blanks are cut from each row, rows left empty are dropped, and each kept row ends with
// CR LF; a row's leading blank stays, as " c" shows.
void TestWindowDiagram::textLayerForClipboard_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("the game's blank layer")
        << QStringList(GRID_ROWS, QString(GRID_COLUMNS, ' ')) << QString();
    QTest::newRow("trailing blanks cut, blank rows left out")
        << QStringList{"ab  ", "    ", " c", ""} << QString("ab\r\n c\r\n");
}

void TestWindowDiagram::textLayerForClipboard() {
    QFETCH(QStringList, rows);
    QFETCH(QString, text);
    QCOMPARE(torvelo::textLayerForClipboard(rows), text);
}

// QTEST_MAIN makes a QApplication, which the window and the clipboard need.
QTEST_MAIN(TestWindowDiagram)
#include "tst_window_diagram.moc"
