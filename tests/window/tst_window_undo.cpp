// Undo and redo in the window: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y from every
// control but the count box (whose own text they undo), the menus' entries and
// when they are disabled, what a screen reader hears, the bell of a redo that
// solves, and a request made while a problem is being made.
#include "window_fixture.h"

#include <QSignalSpy>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

const QString UNDO = QStringLiteral("一手戻す(&B)");
const QString REDO = QStringLiteral("一手進める(&F)");

// The window as the game sees it, counting the alerts: offscreen Qt's bell
// makes no sound that a test could hear.
class CountingBell final : public Controls {
  public:
    explicit CountingBell(MAINFORM& form) : form_(form) {}
    void setText(std::string_view name, const Text& text) override { form_.setText(name, text); }
    const Text& text(std::string_view name) const override { return form_.text(name); }
    void beep() override {
        ++beeps;
        form_.beep();
    }
    void keepResponsive() override { form_.keepResponsive(); }
    void DRAW_DIAGRAM() override { form_.DRAW_DIAGRAM(); }
    void WAIT_EVENT() override { form_.WAIT_EVENT(); }

    int beeps = 0;

  private:
    MAINFORM& form_;
};

// Window's fixture, with the bell counted.
struct Window2 {
    FakeClock clock;
    MAINFORM form;
    CountingBell bell{form};
    Game game{bell, clock};

    Window2() { form.connectGame(game); }
    QWidget* widget(const char* name) const { return testing::widget(form, name); }
    // One turn of the main loop, as MAIN plays it.
    void turn() { playTurn(game, form); }
    // Clicks an operation's button, and the loop's turn that records it.
    void press(const std::string& operations) {
        for (const char op : operations) {
            QTest::mouseClick(widget(qPrintable(QStringLiteral("BUTTON%1").arg(op))),
                              Qt::LeftButton);
            turn();
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(form.windowHandle(), key, modifiers);
    }
    // The row as the short sentences say it.
    QString row() const { return QString::fromStdString(show(game.board())); }
    // Every control's text as the game set it.
    QStringList texts() const {
        QStringList all;
        for (std::string_view name : CONTROL_NAMES)
            all << QString::fromStdString(std::string(name) + " " + form.text(name));
        return all;
    }
    QString told() { return form.screenReader().lastTold(); }
};

bool shownAndActive(Window2& w) {
    w.form.show();
    w.form.activateWindow();
    return QTest::qWaitForWindowActive(&w.form);
}

// The entries of the menu a right click on `target` opens, whether each is
// enabled; with `choose`, that entry is chosen.
QMap<QString, bool> gameEntries(QWidget* target, const QString& choose = QString()) {
    QMap<QString, bool> entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            const QString name = action->text().section(u'\t', 0, 0);
            if (name == UNDO || name == REDO) entries[name] = action->isEnabled();
            if (name == choose) action->trigger();
        }
        menu->close();
    });
    rightClick(target);
    QTest::qWait(20);
    return entries;
}

} // namespace

class TestWindowUndo : public QObject {
    Q_OBJECT

  private slots:
    void theKeysFromEveryControl_data();
    void theKeysFromEveryControl();
    void theCountBoxKeepsItsTextUndo();
    void theMenus_data();
    void theMenus();
    void nothingToTakeBackOrMakeAgain();
    void aRedoThatSolvesRings();
    void retryTakenBackAndMadeAgain();
    void aRequestWaitsWhileAProblemIsMade();
};

void TestWindowUndo::theKeysFromEveryControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the window") << "";
    QTest::newRow("an operation button") << "BUTTON3";
    QTest::newRow("問題作成") << "BUTTON6";
    QTest::newRow("やり直し") << "BUTTON8";
}

// Each press is one step, queued like a click and handled in its turn; the
// focus stays where it was. A modifier more is not the game's key.
void TestWindowUndo::theKeysFromEveryControl() {
    QFETCH(QString, focus);
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    const std::string problem = show(w.game.board());
    w.press("13");
    QWidget* focused = focus.isEmpty() ? &w.form : w.widget(qPrintable(focus));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());

    w.key(Qt::Key_Z);
    w.key(Qt::Key_Z);
    QCOMPARE(pendingEvents(w.form), std::size_t(2));
    w.turn();
    w.turn();
    QCOMPARE(w.game.moveLog(), std::string());
    QCOMPARE(show(w.game.board()), problem);
    QCOMPARE(w.form.text("TEXT17"), std::string(" 0"));

    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    w.turn();
    QCOMPARE(w.game.moveLog(), std::string("1"));
    w.key(Qt::Key_Y);
    w.turn();
    QCOMPARE(w.game.moveLog(), std::string("13"));
    QCOMPARE(w.form.text("TEXT4"), std::string("13"));
    QVERIFY(focused->hasFocus());

    for (const Qt::KeyboardModifiers other :
         {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier), Qt::KeyboardModifiers(),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)}) {
        w.key(Qt::Key_Z, other);
        w.key(Qt::Key_Y, other);
    }
    QCOMPARE(pendingEvents(w.form), std::size_t(0));
}

// In the count box Ctrl+Z and Ctrl+Y undo and redo what was typed, and the
// game's moves stay.
void TestWindowUndo::theCountBoxKeepsItsTextUndo() {
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    w.press("25");
    auto* box = qobject_cast<QLineEdit*>(w.widget("EDIT1"));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->end(false);
    QTest::keyClick(w.form.windowHandle(), Qt::Key_7);
    QCOMPARE(box->text(), QString(" 67"));

    w.key(Qt::Key_Z);
    QCOMPARE(box->text(), QString(" 6"));
    w.key(Qt::Key_Y);
    QCOMPARE(box->text(), QString(" 67"));
    w.key(Qt::Key_Z);
    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QString(" 67"));
    // Only the box's changes were queued: the typing and three undos and redos.
    QCOMPARE(pendingEvents(w.form), std::size_t(5));
    while (pendingEvents(w.form))
        w.turn();
    QCOMPARE(w.game.moveLog(), std::string("25"));
    QCOMPARE(w.game.scrambleCount(), 67.0f);
}

void TestWindowUndo::theMenus_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("the window's menu") << "TEXT4";
    QTest::newRow("the count box's menu") << "EDIT1";
}

// The entries ask as the keys do, and are enabled only when there is something
// to take back or make again.
void TestWindowUndo::theMenus() {
    QFETCH(QString, where);
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    QWidget* target = w.widget(qPrintable(where));
    using Entries = QMap<QString, bool>;
    QCOMPARE(gameEntries(target), (Entries{{UNDO, false}, {REDO, false}}));

    w.press("4");
    const std::string afterMove = w.form.text("TEXT15");
    QCOMPARE(gameEntries(target), (Entries{{UNDO, true}, {REDO, false}}));
    gameEntries(target, UNDO);
    QCOMPARE(pendingEvents(w.form), std::size_t(1));
    w.turn();
    QCOMPARE(w.game.moveLog(), std::string());
    QCOMPARE(gameEntries(target), (Entries{{UNDO, false}, {REDO, true}}));

    gameEntries(target, REDO);
    w.turn();
    QCOMPARE(w.form.text("TEXT15"), afterMove);
    QCOMPARE(gameEntries(target), (Entries{{UNDO, true}, {REDO, false}}));
}

// With nothing to take back or make again the key changes nothing that shows,
// rings nothing, and a screen reader hears that there was nothing.
void TestWindowUndo::nothingToTakeBackOrMakeAgain() {
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    w.press(w.game.answerLog()); // solved: another solved check would ring again
    QCOMPARE(w.bell.beeps, 1);
    QVERIFY(w.form.text("TEXT17").size() > 3);
    const QStringList before = w.texts();

    w.key(Qt::Key_Y);
    w.turn();
    QCOMPARE(w.told(), QString("進める手はありません"));
    QCOMPARE(w.texts(), before);
    QCOMPARE(w.bell.beeps, 1);

    const std::size_t moves = w.game.moveLog().size();
    for (std::size_t i = 0; i < moves; ++i) {
        w.key(Qt::Key_Z);
        w.turn();
    }
    w.key(Qt::Key_Z);
    w.turn();
    QCOMPARE(w.told(), QString("戻せる手はありません"));
    QCOMPARE(w.form.text("TEXT17"), std::string(" 0"));
}

// The redo that solves the row says 正解です and rings, as the move did; the
// undo says what it took back and the row.
void TestWindowUndo::aRedoThatSolvesRings() {
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    const std::string answer = w.game.answerLog();
    w.press(answer);
    const std::string solved = w.form.text("TEXT17");
    const QString last = QStringLiteral("F%1").arg(answer.back());

    w.key(Qt::Key_Z);
    w.turn();
    QCOMPARE(w.told(), "戻した " + last + " " + w.row());
    // As a QString: GCC 12's -Wrestrict misreads a char pointer plus a
    // temporary std::string at -O3.
    QCOMPARE(QString::fromStdString(w.form.text("TEXT17")),
             QStringLiteral(" %1").arg(answer.size() - 1));
    QCOMPARE(w.bell.beeps, 1);

    w.key(Qt::Key_Y);
    w.turn();
    QCOMPARE(w.form.text("TEXT17"), solved);
    QCOMPARE(w.bell.beeps, 2);
    QCOMPARE(
        w.told(),
        QStringLiteral("進めた %1 1 2 3 4 5 6 7 8 9 正解です %2手").arg(last).arg(answer.size()));
}

// やり直し taken back gives the moves before it; made again, it retries.
void TestWindowUndo::retryTakenBackAndMadeAgain() {
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    const std::string problem = show(w.game.board());
    w.press("12345");
    const std::string rows = w.form.text("TEXT11") + w.form.text("TEXT15");
    const QString row = w.row();
    QTest::mouseClick(w.widget("BUTTON8"), Qt::LeftButton);
    w.turn();

    w.key(Qt::Key_Z);
    w.turn();
    QCOMPARE(w.told(), "戻した やり直し " + row);
    QCOMPARE(w.form.text("TEXT11") + w.form.text("TEXT15"), rows);
    QCOMPARE(w.form.text("TEXT4"), std::string("12345"));
    QCOMPARE(w.form.text("TEXT17"), std::string(" 5"));

    w.key(Qt::Key_Y);
    w.turn();
    QCOMPARE(w.told(), QString::fromStdString("進めた やり直し " + problem));
    QCOMPARE(w.form.text("TEXT11"), std::string());
    QCOMPARE(w.form.text("TEXT4"), std::string());
}

// Asked for while a problem is being made, undo waits for it, and then finds
// nothing of the old problem to take back; the entries are disabled meanwhile.
void TestWindowUndo::aRequestWaitsWhileAProblemIsMade() {
    Window2 w;
    QVERIFY(shownAndActive(w));
    w.game.startUp();
    w.press("31");
    w.form.setText("EDIT1", "2000000");
    w.turn();
    bool midScramble = false;
    std::size_t queued = 0;
    QMap<QString, bool> entries;
    QTimer::singleShot(0, [&] {
        midScramble = w.game.answerLog().empty();
        w.key(Qt::Key_Z);
        queued = pendingEvents(w.form);
        entries = gameEntries(&w.form);
    });
    QTest::mouseClick(w.widget("BUTTON6"), Qt::LeftButton);
    w.turn();
    QVERIFY(midScramble);
    QCOMPARE(queued, std::size_t(1));
    QCOMPARE(entries, (QMap<QString, bool>{{UNDO, false}, {REDO, false}}));
    const std::string problem = w.form.text("TEXT15");
    w.turn();
    QCOMPARE(w.told(), QString("戻せる手はありません"));
    QCOMPARE(w.form.text("TEXT15"), problem);
}

QTEST_MAIN(TestWindowUndo)
#include "tst_window_undo.moc"
