#include "window/screen_reader.h"

#include "engine/controls.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace torvelo {

namespace {

// What a screen reader sees of the notification: its role and its sentence,
// a child of the window's status line that the status line does not count
// among its children. Orca 43 speaks a notification's role (通知, which Debian's
// espeak-ng reads as "Chinese letter" twice, 1.7 s) before its text, unless it
// stands in a status bar: there it is the status, and only its text is heard.
class NoticeInterface final : public QAccessibleObject {
  public:
    explicit NoticeInterface(ScreenReader* notice) : QAccessibleObject(notice) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(notice()->statusLine());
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

// The status line the notification stands in: a status bar of the window's
// that the window does not count among its children either, so that the
// window's controls stay the layout's 22 for flat review too.
class StatusLineInterface final : public QAccessibleObject {
  public:
    explicit StatusLineInterface(QObject* line) : QAccessibleObject(line) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent()->parent());
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(object()->parent()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == object()->parent() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

// The window as Qt describes it, and at start labelled by the notification,
// which then says the row to solve: a screen reader names a window by its
// label where it has one, so the row is heard first as the window is
// activated, in place of its name (Torvelo, which espeak-ng spells letter by
// letter for 2.7 s). The title the player sees stays Torvelo.
class WindowInterface final : public QAccessibleWidget {
  public:
    WindowInterface(QWidget* window, ScreenReader* notice)
        : QAccessibleWidget(window), notice_(notice) {}

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && notice_ && notice_->atStart())
            related.append(
                {QAccessible::queryAccessibleInterface(notice_.data()), QAccessible::Label});
        return related;
    }

  private:
    QPointer<ScreenReader> notice_;
};

QAccessibleInterface* noticeFactory(const QString&, QObject* object) {
    if (auto* notice = qobject_cast<ScreenReader*>(object)) return new NoticeInterface(notice);
    if (auto* notice = qobject_cast<ScreenReader*>(object->parent());
        notice && object == notice->statusLine())
        return new StatusLineInterface(object);
    if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
        auto* notice = object->findChild<ScreenReader*>(QString(), Qt::FindDirectChildrenOnly);
        if (notice) return new WindowInterface(static_cast<QWidget*>(object), notice);
    }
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

ScreenReader::ScreenReader(QWidget* window, QWidget* countBox)
    : QObject(window), window_(window), statusLine_(new QObject(this)) {
    // After the application exists, or Qt's own factories would be asked first.
    static const bool installed = [] {
        QAccessible::installFactory(noticeFactory);
        return true;
    }();
    (void)installed;
    // Qt may have described the window already, as it was made: it is
    // described anew, labelled at start, before it is shown to anyone.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(window);
    if (described && !dynamic_cast<WindowInterface*>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    countBox->setAccessibleName(QString::fromUtf8(COUNT_BOX_NAME));
    describe(window);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

// A box or a menu of the game's (最短手順, say) takes the focus, and gives it
// back when it closes; a screen reader then says the window's name and the
// control that has the focus again, with the control's description, which the
// player heard on the way there (解答's alone takes 11 s in kanji with
// espeak-ng). So the control that the box took the focus from says only its
// name until the focus moves on from it within the window; the window itself,
// its key hint likewise. On the way back the focus may pass the window itself
// for a moment (as the window manager activates it): that is no moving on.
void ScreenReader::focusMoved(QWidget* old, QWidget* now) {
    if (!now) return; // another application has it, or nobody yet
    if (now != window_ && now->window() != window_) {
        if (focused_ && !quiet_) quieten(focused_);
        return;
    }
    if (quiet_ && now != quiet_ && (old == quiet_ || now != window_)) speakUp();
    focused_ = now;
    describe(now);
}

void ScreenReader::quieten(QWidget* control) {
    quiet_ = control;
    if (control == window_) {
        window_->setAccessibleDescription(QString());
        return;
    }
    quietDescription_ = control->accessibleDescription();
    control->setAccessibleDescription(QString());
}

void ScreenReader::speakUp() {
    QWidget* control = quiet_;
    quiet_ = nullptr;
    if (control && control != window_) control->setAccessibleDescription(quietDescription_);
}

// What the keys do, heard while the window itself has the focus (at start,
// and after a click on its free area), after its name, or at start after the
// row to solve. Short, for it is heard before anything else. While a control
// has the focus the window has no description: a screen reader reads the
// window's whenever the window is activated, with a control's after it.
void ScreenReader::describe(QWidget* focused) {
    if (focused != window_) atStart_ = false; // the player has moved on from the start
    const bool keys = focused == window_ && !quiet_;
    window_->setAccessibleDescription(keys ? QString::fromUtf8(WINDOW_KEYS) : QString());
}

void ScreenReader::tell(const QString& sentence) {
    if (sentence.isEmpty()) return;
    if (holding_) {
        heldBack_ = sentence;
        return;
    }
    atStart_ = false;
    sentence_ = sentence;
    emit told(sentence_);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// How long a window manager may take to activate a new window; without one
// nobody does.
constexpr int ACTIVATION_WAIT_MS = 2000;

// A screen reader answers the window's activation with the window's name and
// description, and a notification told before or after it waits its turn:
// the row told apart would come after them, 3 s and more later. So at start
// the notification, saying the row, labels the window, and is heard in place
// of its name, before the key hint. Where no window manager activates the
// window, nothing reads the window, and the row is told as any other sentence.
void ScreenReader::tellAtStart(const QString& sentence) {
    atStart_ = true;
    sentence_ = sentence;
    emit told(sentence_);
    QTimer::singleShot(ACTIVATION_WAIT_MS, this, [this] {
        if (window_->isActiveWindow() || !atStart_) return;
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
