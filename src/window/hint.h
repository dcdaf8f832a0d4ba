// 次の一手: the operation to press next on a shortest way from the row on the
// board, shown by lighting its button for a moment, and said to a screen
// reader with how many operations remain at the fewest. Help the player asked
// for: it presses nothing, queues nothing, moves no focus and writes no
// control.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class QString;
class QWidget;

namespace torvelo {

class Game;
class GameButton;

// What a hint acts on.
struct HintTargets {
    // Operation n's button at n - 1.
    std::array<GameButton*, 5> operationButtons{};
    // Tells a screen reader one sentence.
    std::function<void(const QString&)> say;
};

class Hint final : public QObject {
    Q_OBJECT
  public:
    Hint(HintTargets targets, QObject* parent);

    void connectGame(const Game& game) { game_ = &game; }

    // Whether there is a problem to give a hint on: not before the first one,
    // nor while one is being made.
    bool available() const;

    // Lights the button of the next operation (none for a row in order) for
    // about a second and says the sentence of it. Nothing happens while no
    // hint is available.
    void give();

  private:
    void putOut();

    HintTargets targets_;
    const Game* game_ = nullptr;
    GameButton* lit_ = nullptr;
    QTimer shown_;
};

} // namespace torvelo
