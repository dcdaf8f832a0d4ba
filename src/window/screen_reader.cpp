#include "window/screen_reader.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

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

const QString COMMA = QStringLiteral("、");
const QString STOP = QStringLiteral("。");

QString spokenDigits(const Text& digits) {
    QString spoken;
    for (const char digit : digits)
        spoken += (spoken.isEmpty() ? QString() : COMMA) + QChar::fromLatin1(digit);
    return spoken;
}

// A long answer (a count of 1000 makes one of 1000 operations) is told by its
// length and its first operations: nobody listens to a thousand digits.
constexpr std::size_t ANSWER_SPOKEN_WHOLE = 20;

QString spokenAnswer(const Text& answer) {
    if (answer.size() <= ANSWER_SPOKEN_WHOLE)
        return QStringLiteral("解答は%1手。").arg(answer.size()) + spokenDigits(answer);
    return QStringLiteral("解答は%1手。最初の%2手は").arg(answer.size()).arg(ANSWER_SPOKEN_WHOLE) +
           spokenDigits(answer.substr(0, ANSWER_SPOKEN_WHOLE));
}

QString spokenCount(float moves) {
    return QStringLiteral("%1手目").arg(static_cast<long long>(moves));
}

// Undo and redo are told in the short form: what was taken back or made
// again, then the row, its digits apart by blanks (no 、 to be read out), and
// the count only with 正解です. The verbs are the menu's, 戻す and 進める.
QString spokenRowShort(const Board& board) {
    QString spoken;
    for (std::size_t cell = 1; cell <= 9; ++cell)
        spoken += (cell > 1 ? QStringLiteral(" ") : QString()) + QChar(u'0' + board[cell]);
    return spoken;
}

QString sentenceOfStep(const Game& game, Event handled) {
    const bool undo = handled == Event::UndoAsked;
    const Step& step = game.lastStep();
    if (step.kind == Step::Kind::Nothing)
        return undo ? QStringLiteral("戻せる手はありません")
                    : QStringLiteral("進める手はありません");
    const QString what = step.kind == Step::Kind::Retry ? QStringLiteral("やり直し")
                                                        : QStringLiteral("F%1").arg(step.operation);
    QString sentence = (undo ? QStringLiteral("戻した ") : QStringLiteral("進めた ")) + what +
                       u' ' + spokenRowShort(game.board());
    if (game.boardIsOrdered())
        sentence += QStringLiteral(" 正解です %1手").arg(static_cast<long long>(game.moveCount()));
    return sentence;
}

} // namespace

QString spokenRow(const Board& board) {
    Text digits;
    for (std::size_t cell = 1; cell <= 9; ++cell)
        digits += static_cast<char>('0' + board[cell]);
    return spokenDigits(digits);
}

QString sentenceAfter(const Game& game, Event handled) {
    QString sentence;
    switch (handled) {
    case Event::None:
    case Event::CountEdited:
        return QString();
    case Event::UndoAsked:
    case Event::RedoAsked:
        return sentenceOfStep(game, handled);
    case Event::NewProblemAsked:
        sentence = QStringLiteral("新しい問題。") + spokenRow(game.board());
        break;
    case Event::AnswerAsked:
        sentence = spokenAnswer(game.answerLog());
        break;
    case Event::RetryAsked:
        sentence = QStringLiteral("やり直し。") + spokenRow(game.board());
        break;
    case Event::OperationF1:
    case Event::OperationF2:
    case Event::OperationF3:
    case Event::OperationF4:
    case Event::OperationF5:
        sentence = spokenRow(game.board()) + STOP + spokenCount(game.moveCount());
        break;
    }
    // The solved check has just said so in the move counter, and beeped.
    if (game.boardIsOrdered()) sentence += STOP + QStringLiteral("正解です");
    return sentence;
}

QString sentenceAtStart(const Game& game) {
    return QStringLiteral("Torvelo。問題。") + spokenRow(game.board());
}

ScreenReader::ScreenReader(QWidget* window, QWidget* countBox) : QObject(window), window_(window) {
    // After the application exists, or Qt's own factories would be asked first.
    static const bool installed = [] {
        QAccessible::installFactory(noticeFactory);
        return true;
    }();
    (void)installed;
    countBox->setAccessibleName(QString::fromUtf8(COUNT_BOX_NAME));
    // Heard whenever the window itself takes the focus: at start, and after
    // every activation.
    window->setAccessibleDescription(
        QStringLiteral("Ｆ１〜Ｆ５キーで操作、Tabキーでボタンと%1へ").arg(COUNT_BOX_NAME));
}

void ScreenReader::tell(const QString& sentence) {
    if (sentence.isEmpty()) return;
    sentence_ = sentence;
    emit told(sentence_);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace torvelo
