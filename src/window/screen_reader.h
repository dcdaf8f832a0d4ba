// What a screen reader is told beyond what it reads from the controls
// themselves: the names that no control's text gives, and after each event
// that changes what the window shows one short sentence that says what
// changed, since a label's new text alone is not spoken (Orca drops a label's
// name change).
#pragma once

#include "engine/game.h"

#include <QObject>
#include <QString>

class QWidget;

namespace torvelo {

// The name a screen reader gives the count box, which has no caption of its
// own; the docs call it by this name too.
inline constexpr const char* COUNT_BOX_NAME = "回数の入力欄";

// The row as nine digits read one by one: "2、1、7、8、9、6、5、3、4".
QString spokenRow(const Board& board);

// What the player is told once the engine has handled an event: the row and
// the move count after an operation, the new row after 問題作成, the restored
// row after やり直し, the answer's operations after 解答; and 正解です wherever
// the solved check has just said so. After an undo or a redo, what was taken
// back or made again and the row ("戻した F3 1 2 3 4 8 7 6 5 9"), or that there
// was nothing to. Empty where nothing shown changed (an edit of the count).
QString sentenceAfter(const Game& game, Event handled);

// What the player is told once the first problem shows: the game and the row
// to solve.
QString sentenceAtStart(const Game& game);

// The one channel to a screen reader. It is itself the notification that a
// screen reader is shown: an object of the window's that is no widget, so that
// neither Qt nor the accessibility bus counts it among the window's controls,
// and whose text is the last sentence told. Orca 43 speaks a notification as
// it is shown, after the role's name (通知).
class ScreenReader final : public QObject {
    Q_OBJECT
  public:
    // Also names what no text names: the count box, and the window itself,
    // which has the focus at start, by what the keys do there.
    ScreenReader(QWidget* window, QWidget* countBox);

    // Tells the screen reader the sentence, once; an empty sentence is not told.
    void tell(const QString& sentence);

    // The last sentence told: what the notification says now.
    const QString& lastTold() const { return sentence_; }
    QWidget* window() const { return window_; }

  signals:
    void told(const QString& sentence);

  private:
    QWidget* window_;
    QString sentence_;
};

} // namespace torvelo
