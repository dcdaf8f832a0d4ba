// Game, in the order a game lives: start-up and the main loop's dispatch, a new
// problem and its scramble, the bookkeeping of a move, the solved check, retry,
// the answer and the count. The five operations are one table look-up each,
// in game.h.
#include "engine/game.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace torvelo {

namespace {

// "   正解です" in cp932.
const Text SOLVED_TEXT = "   \x90\xB3\x89\xF0\x82\xC5\x82\xB7";
// ROW_TEXT ends each row with a carriage return.
constexpr int CARRIAGE_RETURN = 13;
// NEW_PROBLEM clears the older history rows to this many blanks.
constexpr int BLANK_ROW_WIDTH = 10;

// How long the scramble may work before the window gets its turn; below the
// 16 ms of a frame, so a long scramble never stalls a repaint or a close.
constexpr auto RESPONSIVE_INTERVAL = std::chrono::milliseconds(8);
// Steps between two looks at the steady clock: a few tens of microseconds.
constexpr std::uint64_t STEPS_BETWEEN_LOOKS = 4096;

} // namespace

void Game::startUp() {
    controls_.DRAW_DIAGRAM();
    orderBoard();
    SCRAMBLE_COUNT = FIRST_SCRAMBLE_COUNT;
    controls_.setText(control::COUNT_BOX, NUMBER_TEXT(SCRAMBLE_COUNT));
    // Returns at once: the setting above queued the count box's change event.
    controls_.WAIT_EVENT();
    NEW_PROBLEM();
}

Event Game::turn() {
    controls_.WAIT_EVENT();
    return dispatchEvent();
}

Event Game::dispatchEvent() {
    const float c = EVENT_CODE;
    // Only EDIT1_CHANGE sets a code above 8, and it sets 9. The rule is "9 or
    // more", not "9", so that a code beyond the table reads the count box,
    // which changes nothing on the board, instead of falling through to
    // RECORD_MOVE and logging a move nobody made.
    if (c >= code(Event::CountEdited)) {
        readScrambleCount();
        return Event::CountEdited; // an edit is no move: no solved check
    }
    if (c == code(Event::NewProblemAsked)) {
        NEW_PROBLEM();
    } else if (c == code(Event::AnswerAsked)) {
        SHOW_ANSWER();
    } else if (c == code(Event::RetryAsked)) {
        RETRY();
    } else {
        RECORD_MOVE();
    }
    CHECK_SOLVED();
    return static_cast<Event>(static_cast<int>(c));
}

void Game::orderBoard() {
    for (int i = 1; i <= 9; ++i)
        BOARD[static_cast<std::size_t>(i)] = toCell(i);
}

void Game::NEW_PROBLEM() {
    problemMade_ = false;
    do {
        historyRows_.fill(BLANKS(BLANK_ROW_WIDTH));
        showHistory();
        MOVE_COUNT = 0;
        controls_.setText(control::MOVE_COUNTER, NUMBER_TEXT(0));
        orderBoard();
        ANSWER_LOG.clear();
        controls_.setText(control::ANSWER, ANSWER_LOG);
        MOVE_LOG.clear();
        controls_.setText(control::OPERATION_ORDER, MOVE_LOG);
        LAST_OP = NO_LAST_OP;
        PREV_OP = NO_PREV_OP;
        scramble();
        MAKE_ROW_TEXT();
    } while (boardIsOrdered()); // a problem is never the ordered row
    historyRows_.back() = ROW_TEXT;
    controls_.setText(control::CURRENT_ROW, ROW_TEXT);
    START_BOARD = BOARD;
    EVENT_CODE = code(Event::None);
    problemMade_ = true;
}

std::uint64_t scrambleSteps(float count) {
    if (!(count >= 2))
        return 1; // zero, negatives and fractions below 2: the first step always runs
    // A float counter stops counting at 2^24 and the scramble would never end;
    // counting in 64 bits performs exactly floor(count) steps up to the cap.
    if (count >= static_cast<float>(LARGEST_SCRAMBLE)) return LARGEST_SCRAMBLE;
    return static_cast<std::uint64_t>(count);
}

// Every draw mixes the clock's current seconds into the pseudo-random source
// and steps it; a refused draw does too, and changes nothing but the source.
// The seconds are what the game's seed text (the seconds of one reading of the
// time, then ":" and the tens of the minutes of another) always reads as, so
// one reading of the clock per draw gives the same seed; tst_text shows the two
// agree. R is 1 plus the whole part of NEXT_RANDOM() * 5, which is what FLOOR
// gives for a positive value, and its digit is the one character that
// RIGHT_TEXT(NUMBER_TEXT(R), 1) gives.
//
// Millions of steps for a large count: the answer is collected in step order
// and reversed once at the end, since putting each digit in front would copy
// the whole text at every step.
void Game::scramble() {
    const std::uint64_t steps = scrambleSteps(SCRAMBLE_COUNT);
    int last = static_cast<int>(LAST_OP);
    int prev = static_cast<int>(PREV_OP);
    Text inStepOrder;
    inStepOrder.reserve(static_cast<std::size_t>(steps));

    // The source's state in a local, where the compiler keeps it in a register
    // across the clock's virtual call; written back whenever the window may
    // look, and at the end.
    Random random = random_;
    auto lastTurn = std::chrono::steady_clock::now();
    for (std::uint64_t done = 0; done < steps;) {
        int r = 0;
        do {
            random.SEED_RANDOM(clock_.now().seconds);
            r = 1 + static_cast<int>(static_cast<double>(random.NEXT_RANDOM()) * 5);
        } while (drawRefused(r, last, prev));
        // The exchanges of operation r, from the table OP_F1 to OP_F5 apply.
        // Calling the routines themselves by r here would cost a third of the
        // step: r is random, so the branch to the routine is mispredicted
        // nearly every time, where a look-up in the table is not.
        applyOperation(BOARD, r);
        prev = last;
        last = r;
        inStepOrder.push_back(static_cast<char>('0' + r));
        ++done;

        if (done % STEPS_BETWEEN_LOOKS == 0 &&
            std::chrono::steady_clock::now() - lastTurn >= RESPONSIVE_INTERVAL) {
            random_ = random;
            controls_.keepResponsive();
            lastTurn = std::chrono::steady_clock::now();
        }
    }
    random_ = random;
    LAST_OP = static_cast<float>(last);
    PREV_OP = static_cast<float>(prev);
    std::reverse(inStepOrder.begin(), inStepOrder.end());
    ANSWER_LOG = std::move(inStepOrder);
}

void Game::MAKE_ROW_TEXT() {
    ROW_TEXT.clear();
    for (int i = 1; i <= 9; ++i) {
        ROW_TEXT += HEX_TEXT(BOARD[static_cast<std::size_t>(i)]);
        ROW_TEXT += ' ';
    }
    ROW_TEXT += CHAR_TEXT(CARRIAGE_RETURN);
}

void Game::showHistory() {
    for (std::size_t row = 0; row < historyRows_.size(); ++row)
        controls_.setText(control::HISTORY_ROWS[row], historyRows_[row]);
}

void Game::RECORD_MOVE() {
    MOVE_LOG += RIGHT_TEXT(NUMBER_TEXT(EVENT_CODE), 1);
    // The oldest row drops out, each other moves up unchanged, and the newest
    // shows the board after the move.
    for (std::size_t row = 0; row + 1 < historyRows_.size(); ++row)
        historyRows_[row] = std::move(historyRows_[row + 1]);
    MAKE_ROW_TEXT();
    historyRows_.back() = ROW_TEXT;
    showHistory();
    MOVE_COUNT = toSingle(static_cast<double>(MOVE_COUNT) + 1);
    controls_.setText(control::MOVE_COUNTER, NUMBER_TEXT(MOVE_COUNT));
    controls_.setText(control::OPERATION_ORDER, MOVE_LOG);
    EVENT_CODE = code(Event::None);
}

bool Game::boardIsOrdered() const {
    for (int i = 1; i <= 9; ++i) {
        if (BOARD[static_cast<std::size_t>(i)] != i) return false;
    }
    return true;
}

void Game::CHECK_SOLVED() {
    if (!boardIsOrdered()) return;
    controls_.setText(control::MOVE_COUNTER, NUMBER_TEXT(MOVE_COUNT) + SOLVED_TEXT);
    controls_.beep();
}

void Game::RETRY() {
    BOARD = START_BOARD;
    // Retry leaves the older rows empty, where a new problem leaves blanks.
    historyRows_.fill(Text());
    MAKE_ROW_TEXT();
    historyRows_.back() = ROW_TEXT;
    showHistory();
    MOVE_COUNT = 0;
    controls_.setText(control::MOVE_COUNTER, NUMBER_TEXT(0));
    MOVE_LOG.clear();
    controls_.setText(control::OPERATION_ORDER, MOVE_LOG);
    controls_.setText(control::ANSWER, Text());
}

void Game::SHOW_ANSWER() {
    controls_.setText(control::ANSWER, ANSWER_LOG);
    EVENT_CODE = code(Event::None);
}

void Game::readScrambleCount() {
    SCRAMBLE_COUNT = toSingle(TEXT_NUMBER(controls_.text(control::COUNT_BOX)));
}

} // namespace torvelo
