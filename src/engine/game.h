// The puzzle engine: the game's state and its routines, named as the game
// names them. A routine takes no arguments and returns nothing; it works on
// the state below and writes the window's labels through Controls.
#pragma once

#include "engine/board.h"
#include "engine/clock.h"
#include "engine/controls.h"
#include "engine/random.h"
#include "text/text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torvelo {

// What a handler tells the main loop through EVENT_CODE.
enum class Event : int {
    None = 0,
    OperationF1 = 1, // operations F1 to F5 have been applied
    OperationF2 = 2,
    OperationF3 = 3,
    OperationF4 = 4,
    OperationF5 = 5,
    NewProblemAsked = 6,
    AnswerAsked = 7,
    RetryAsked = 8,
    CountEdited = 9,
    // Not the controls' but the keys' and the menus': take back the last
    // step, make again the last one taken back. Below the controls' codes, so
    // that every code of 9 or more still reads the count box.
    UndoAsked = -1,
    RedoAsked = -2,
};

// The EVENT_CODE of an event, a single-precision number like every number of
// the game.
inline constexpr float code(Event event) {
    return static_cast<float>(static_cast<int>(event));
}

// The count of the first problem, and what the count box shows at start.
inline constexpr float FIRST_SCRAMBLE_COUNT = 6;

// The most steps a scramble performs, whatever the count: 2^26. Its answer
// keeps one byte per step, so this bounds the memory a new problem takes (64 MB
// for the answer, as much again where it is shown) and the time it takes (a
// few seconds), while every count a float counter can count stays exact.
inline constexpr std::uint64_t LARGEST_SCRAMBLE = std::uint64_t(1) << 26;

// How many accepted steps a scramble performs for a count: floor(count), at
// least one and at most LARGEST_SCRAMBLE.
std::uint64_t scrambleSteps(float count);

// Draws the scramble makes on one reading of the clock before it reads it again
// (some tens of microseconds of work). Every draw mixes in the seconds of the
// time of day, and those cannot have changed between two readings that agree,
// so the draws between them take the first's seconds; where the two differ,
// the draws between them are made again, each on a reading of its own.
inline constexpr std::uint64_t DRAWS_BETWEEN_READINGS = 4096;

// What the last undo or redo took back or made again.
struct Step {
    enum class Kind { Nothing, Move, Retry };
    Kind kind = Kind::Nothing;
    int operation = 0; // 1 to 5 for a move
};

class Game {
  public:
    // The pseudo-random source starts from RANDOM_STATE 204, as every game
    // does; a test may hand it another state.
    Game(Controls& controls, Clock& clock, Random random = {})
        : random_(random), controls_(controls), clock_(clock) {}

    // MAIN's start-up sequence: the diagram, the ordered row, the first count
    // in the count box, the wait that its change event ends, the first problem.
    void startUp();

    // One turn of the main loop: WAIT_EVENT runs the oldest event's handler,
    // then dispatchEvent does the loop's work for it. Returns the event handled.
    // MAIN plays every turn by it, and so do the tests.
    Event turn();

    // The main loop's work for one event, once WAIT_EVENT has run its handler:
    // read EVENT_CODE and call the routine for it, then the solved check.
    // Returns the event it handled, as the loop read the code (the routine may
    // have set EVENT_CODE back since): a code of 9 or more is an edit of the
    // count, any code besides 6, 7 and 8 an operation.
    Event dispatchEvent();

    // What a handler does besides its operation: it tells the main loop its
    // event through EVENT_CODE.
    void setEventCode(Event event) { EVENT_CODE = code(event); }

    // The exchanges of one row of OPERATION_EXCHANGES on BOARD, and nothing
    // else: no display, no EVENT_CODE. BUTTON1_ON to BUTTON5_ON apply them.
    void OP_F1() { applyOperation(BOARD, 1); }
    void OP_F2() { applyOperation(BOARD, 2); }
    void OP_F3() { applyOperation(BOARD, 3); }
    void OP_F4() { applyOperation(BOARD, 4); }
    void OP_F5() { applyOperation(BOARD, 5); }

    void NEW_PROBLEM();

    // Undo and redo: the steps of a problem are its moves and its retries. An
    // undo takes back the last step; a redo makes again the last one taken
    // back. A new step drops what could be made again; a new problem drops
    // everything. Each gives the window the texts the step left behind, and
    // returns false, changing nothing, when there is nothing to take back or
    // make again.
    bool takeBack();
    bool makeAgain();
    bool canTakeBack() const { return !MOVE_LOG.empty() || !retriedLogs_.empty(); }
    bool canMakeAgain() const { return !redoSteps_.empty(); }
    // What the last dispatched undo or redo did; Nothing when there was nothing.
    const Step& lastStep() const { return lastStep_; }

    // The state, for reading.
    const Board& board() const { return BOARD; }
    const Board& startBoard() const { return START_BOARD; }
    bool boardIsOrdered() const;
    float eventCode() const { return EVENT_CODE; }
    float scrambleCount() const { return SCRAMBLE_COUNT; }
    float moveCount() const { return MOVE_COUNT; }
    const Text& moveLog() const { return MOVE_LOG; }
    const Text& answerLog() const { return ANSWER_LOG; }
    // Whether the board holds a problem: not before the first one is made, nor
    // while NEW_PROBLEM scrambles (its keepResponsive lets the window run).
    bool hasProblem() const { return problemMade_; }
    std::uint32_t randomState() const { return random_.RANDOM_STATE; }

    // BOARD[i] = i: the ordered row.
    void orderBoard();

  private:
    void MAKE_ROW_TEXT();
    void RECORD_MOVE();
    void CHECK_SOLVED();
    void RETRY();
    void SHOW_ANSWER();
    // SCRAMBLE_COUNT from the text of the count box.
    void readScrambleCount();
    void scramble();
    // The history rows as they are kept, onto the labels.
    void showHistory();
    // The texts of the moves since the problem or the last retry, worked out
    // from MOVE_LOG and BOARD alone: the count, the operation order and the
    // five history rows.
    void showMovesFromLog();

    Board BOARD{};
    Board START_BOARD{};
    float EVENT_CODE = 0;
    float SCRAMBLE_COUNT = 0;
    float MOVE_COUNT = 0;
    float LAST_OP = 0;
    float PREV_OP = 0;
    Text MOVE_LOG;
    Text ANSWER_LOG;
    Text ROW_TEXT;
    // The last five arrangements, oldest first, as the labels show them.
    std::array<Text, 5> historyRows_;
    // The operation order as it stood before each retry, oldest first, moved
    // here rather than copied: what an undo of the retry puts back.
    std::vector<Text> retriedLogs_;
    // The steps taken back, the last one taken back at the end: an operation's
    // digit, or RETRY_STEP. Together with MOVE_LOG and retriedLogs_ these hold
    // each step once.
    Text redoSteps_;
    Step lastStep_;
    Random random_;
    // The draws made since the game began, refused ones included: the number
    // by which the scramble asks the clock.
    std::uint64_t draws_ = 0;
    bool problemMade_ = false;

    Controls& controls_;
    Clock& clock_;
};

} // namespace torvelo
