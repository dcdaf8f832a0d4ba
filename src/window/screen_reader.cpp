#include "window/screen_reader.h"

#include "engine/controls.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace torvelo {

namespace {

// What a screen reader sees of the notification: its role and its sentence,
// a child of the window that the window does not count among its children.
class NoticeInterface final : public QAccessibleObject {
  public:
    explicit NoticeInterface(ScreenReader* notice) : QAccessibleObject(notice) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(notice()->window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? notice()->lastTold() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }

  private:
    ScreenReader* notice() const { return static_cast<ScreenReader*>(object()); }
};

QAccessibleInterface* noticeFactory(const QString&, QObject* object) {
    if (auto* notice = qobject_cast<ScreenReader*>(object)) return new NoticeInterface(notice);
    return nullptr;
}

// Parts of a sentence are parted by a blank: a screen reader that speaks
// punctuation says nothing for it.
QString joined(const QStringList& parts) {
    return parts.join(u' ');
}

QString spokenDigits(const Text& digits) {
    QStringList spoken;
    for (const char digit : digits)
        spoken << QString(QChar::fromLatin1(digit));
    return joined(spoken);
}

// A long list of operations (a count of 1000 makes an answer of 1000) is told
// by its length and 20 of its operations: nobody listens to a thousand digits.
constexpr std::size_t OPERATIONS_SPOKEN_WHOLE = 20;

QString spokenMoves(std::size_t moves) {
    return QStringLiteral("%1手").arg(moves);
}

// 解答 is followed from its first operation, so a long one is told by its
// first 20.
QString spokenAnswer(const Text& answer) {
    if (answer.size() <= OPERATIONS_SPOKEN_WHOLE)
        return joined({QStringLiteral("解答"), spokenMoves(answer.size()), spokenDigits(answer)});
    return joined({QStringLiteral("解答"), spokenMoves(answer.size()),
                   QStringLiteral("最初の%1手").arg(OPERATIONS_SPOKEN_WHOLE),
                   spokenDigits(answer.substr(0, OPERATIONS_SPOKEN_WHOLE))});
}

// The operations pressed lead to the row: a long list is told by its last 20.
QString spokenOrder(const Text& order) {
    if (order.empty()) return QStringLiteral("操作順序なし");
    if (order.size() <= OPERATIONS_SPOKEN_WHOLE)
        return joined({QStringLiteral("操作順序"), spokenDigits(order)});
    return joined({QStringLiteral("操作順序"),
                   QStringLiteral("最後の%1手").arg(OPERATIONS_SPOKEN_WHOLE),
                   spokenDigits(order.substr(order.size() - OPERATIONS_SPOKEN_WHOLE))});
}

std::size_t movesOf(const Game& game) {
    return static_cast<std::size_t>(game.moveCount());
}

// An empty label, or one of blanks, is said as empty rather than as the
// screen reader's word for white space.
const QString EMPTY = QStringLiteral("なし");

// Undo and redo are told as the moves are: what was taken back or made again
// first, then the row, and the count only with 正解です. The verbs are the
// menu's, 戻す and 進める.
QString sentenceOfStep(const Game& game, Event handled) {
    const bool undo = handled == Event::UndoAsked;
    const Step& step = game.lastStep();
    if (step.kind == Step::Kind::Nothing)
        return undo ? QStringLiteral("戻せる手はありません")
                    : QStringLiteral("進める手はありません");
    QStringList sentence{undo ? QStringLiteral("戻した") : QStringLiteral("進めた"),
                         step.kind == Step::Kind::Retry ? QStringLiteral("やり直し")
                                                        : QStringLiteral("F%1").arg(step.operation),
                         spokenRow(game.board())};
    if (game.boardIsOrdered()) sentence << QStringLiteral("正解です") << spokenMoves(movesOf(game));
    return joined(sentence);
}

} // namespace

QString spokenRow(const Board& board) {
    Text digits;
    for (std::size_t cell = 1; cell <= 9; ++cell)
        digits += static_cast<char>('0' + board[cell]);
    return spokenDigits(digits);
}

QString sentenceAfter(const Game& game, Event handled) {
    switch (handled) {
    case Event::None:
    case Event::CountEdited:
        return QString();
    case Event::UndoAsked:
    case Event::RedoAsked:
        return sentenceOfStep(game, handled);
    case Event::NewProblemAsked:
        return joined({QStringLiteral("新しい問題"), spokenRow(game.board())});
    case Event::AnswerAsked:
        // Only the answer: 正解です belongs to the move that solves.
        return spokenAnswer(game.answerLog());
    case Event::RetryAsked:
        return joined({QStringLiteral("やり直し"), spokenRow(game.board())});
    case Event::OperationF1:
    case Event::OperationF2:
    case Event::OperationF3:
    case Event::OperationF4:
    case Event::OperationF5:
        break;
    }
    QStringList sentence{QStringLiteral("F%1").arg(static_cast<int>(handled)),
                         spokenRow(game.board())};
    // The solved check has just said so in the move counter, and beeped.
    if (game.boardIsOrdered()) sentence << QStringLiteral("正解です") << spokenMoves(movesOf(game));
    return joined(sentence);
}

QString sentenceAtStart(const Game& game) {
    return joined({QStringLiteral("問題"), spokenRow(game.board())});
}

QString statusSentence(const Game& game) {
    // While a problem is being made the board is no problem yet.
    if (!game.hasProblem()) return QStringLiteral("問題を作っています");
    QStringList sentence{spokenRow(game.board())};
    if (game.boardIsOrdered()) sentence << QStringLiteral("そろっています");
    sentence << spokenMoves(movesOf(game)) << spokenOrder(game.moveLog());
    return joined(sentence);
}

QString accessibleTextOf(std::string_view control, const QString& shown) {
    const bool isRow = std::find(control::HISTORY_ROWS.begin(), control::HISTORY_ROWS.end(),
                                 control) != control::HISTORY_ROWS.end();
    if (!isRow && control != control::OPERATION_ORDER && control != control::ANSWER &&
        control != control::MOVE_COUNTER)
        return QString();
    const QString text = shown.trimmed();
    if (text.isEmpty()) return EMPTY;
    if (control == control::MOVE_COUNTER) {
        // " 6" or " 6   正解です": the count is a number, told with its unit.
        const qsizetype digits = text.indexOf(u' ');
        return digits < 0
                   ? text + QStringLiteral("手")
                   : joined({text.left(digits) + QStringLiteral("手"), text.mid(digits).trimmed()});
    }
    QStringList digits;
    for (const QChar c : text)
        if (!c.isSpace()) digits << QString(c);
    return joined(digits);
}

ScreenReader::ScreenReader(QWidget* window, QWidget* countBox) : QObject(window), window_(window) {
    // After the application exists, or Qt's own factories would be asked first.
    static const bool installed = [] {
        QAccessible::installFactory(noticeFactory);
        return true;
    }();
    (void)installed;
    countBox->setAccessibleName(QString::fromUtf8(COUNT_BOX_NAME));
    describe(window);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now) describe(now);
    });
}

// What the keys do, heard while the window itself has the focus (at start,
// and after a click on its free area); at start the row to solve before it.
// Short, for it is heard before anything else. A screen reader speaks the
// window's description whenever the window is activated, also when a box
// closes and the focus goes back to a control: while a control has the focus
// the window has none, and only its name is heard then.
void ScreenReader::describe(QWidget* focused) {
    if (focused != window_) {
        start_.clear(); // the player has moved on from the start
        window_->setAccessibleDescription(QString());
        return;
    }
    const QString keys = QString::fromUtf8(WINDOW_KEYS);
    window_->setAccessibleDescription(start_.isEmpty() ? keys : start_ + u' ' + keys);
}

void ScreenReader::tell(const QString& sentence) {
    if (sentence.isEmpty()) return;
    if (holding_) {
        heldBack_ = sentence;
        return;
    }
    sentence_ = sentence;
    emit told(sentence_);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// How long a window manager may take to activate a new window; without one
// nobody does.
constexpr int ACTIVATION_WAIT_MS = 2000;

// A screen reader answers the window's activation with the window's name and
// description, and a notification told before or after it waits its turn: a
// row told apart would come after the description as often as not. So the row
// begins the description, which is read right after the window's name. Where
// no window manager activates the window, nothing reads the description, and
// the row is told as any other sentence.
void ScreenReader::tellAtStart(const QString& sentence) {
    start_ = sentence;
    sentence_ = sentence;
    emit told(sentence_);
    QWidget* focused = QApplication::focusWidget();
    describe(focused ? focused : window_);
    QTimer::singleShot(ACTIVATION_WAIT_MS, this, [this] {
        if (window_->isActiveWindow() || start_.isEmpty()) return;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

void ScreenReader::holdBack() {
    holding_ = true;
}

void ScreenReader::letGo() {
    if (!holding_) return;
    holding_ = false;
    if (!heldBack_.isEmpty()) tell(std::exchange(heldBack_, QString()));
}

} // namespace torvelo
