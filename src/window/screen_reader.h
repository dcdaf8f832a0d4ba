// What a screen reader is told beyond what it reads from the controls
// themselves: the names that no control's text gives, and after each event
// that changes what the window shows one short sentence that says what
// changed, since a label's new text alone is not spoken (Orca drops a label's
// name change).
#pragma once

#include "engine/game.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <string_view>

class QWidget;

namespace torvelo {

// The name a screen reader gives the count box, which has no caption of its
// own; the docs call it by this name too.
inline constexpr const char* COUNT_BOX_NAME = "回数の入力欄";

// What the keys do, as the window itself describes them to a screen reader.
inline constexpr const char* WINDOW_KEYS =
    "F1からF5で操作 F6で次の一手 F7で今の状況 Menuキーでメニュー";

// Every sentence is written for the ear of a player whose screen reader speaks
// punctuation (Orca's default level makes 、 「テン」 and 。 「マル」): words and
// digits are parted by blanks only, digits are told one by one, key names are
// half-width (F3), and what changes comes first.

// The row as nine digits read one by one: "2 1 7 8 9 6 5 3 4".
QString spokenRow(const Board& board);

// What the player is told once the engine has handled an event: the operation
// and the new row after a move ("F3 1 2 3 4 8 7 6 5 9"), with 正解です and the
// move count after the move that solves; the new row after 問題作成, the
// restored row after やり直し, the answer's operations after 解答; after an
// undo or a redo, what was taken back or made again and the row ("戻した F3 1 2
// 3 4 8 7 6 5 9"), or that there was nothing to. Empty where nothing shown
// changed (an edit of the count).
QString sentenceAfter(const Game& game, Event handled);

// What the player is told once the first problem shows: the row to solve.
QString sentenceAtStart(const Game& game);

// What F7 tells, whenever asked: the row, whether it is in order, the move
// count and the operations pressed (the last 20 of a longer list).
QString statusSentence(const Game& game);

// What a screen reader reads for a label the game writes, in flat review:
// the history rows, the move count, the operation order and the answer, with
// their digits one by one and an empty one said as empty. Empty for the labels
// whose shown text is read well as it is.
QString accessibleTextOf(std::string_view control, const QString& shown);

// The one channel to a screen reader. It is itself the notification that a
// screen reader is shown: an object of the window's that is no widget, so that
// neither Qt nor the accessibility bus counts it among the window's controls,
// and whose text is the last sentence told. It stands in a status line of its
// own, also no widget: Orca 43 speaks a notification as it is shown, after the
// role's name (通知), but a status bar's without it.
class ScreenReader final : public QObject {
    Q_OBJECT
  public:
    // Also names what no text names: the count box, and the window itself,
    // which has the focus at start, by what the keys do there.
    ScreenReader(QWidget* window, QWidget* countBox);

    // Tells the screen reader the sentence, once; an empty sentence is not told.
    void tell(const QString& sentence);

    // The row to solve, heard as the window is activated at start, before
    // the key hint, in place of the window's name.
    void tellAtStart(const QString& sentence);

    // While a key is held, the moves its repeats make are told as one: the
    // last sentence is kept back, and told once the hold ends.
    void holdBack();
    void letGo();

    // The last sentence told: what the notification says now.
    const QString& lastTold() const { return sentence_; }
    // Whether the row to solve is still what the notification says, and
    // labels the window: until the player moves the focus or is told more.
    bool atStart() const { return atStart_; }
    QWidget* window() const { return window_; }
    // The status line the notification stands in, for a screen reader only.
    QObject* statusLine() const { return statusLine_; }

  signals:
    void told(const QString& sentence);

  private:
    void describe(QWidget* focused);
    void focusMoved(QWidget* old, QWidget* now);
    void quieten(QWidget* control);
    void speakUp();

    QWidget* window_;
    QObject* statusLine_;
    QString sentence_;
    bool atStart_ = false;
    bool holding_ = false;
    QString heldBack_;
    // The control that had the focus last in the window, and the one whose
    // description is held back since a box took the focus from it.
    QPointer<QWidget> focused_;
    QPointer<QWidget> quiet_;
    QString quietDescription_;
};

} // namespace torvelo
