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

// A retry among the steps that can be made again: the retry button's code, so
// that it can never be taken for an operation's digit.
constexpr char RETRY_STEP = '8';

// What MOVE_COUNT reads after this many moves: the single-precision counter
// counts exactly up to 2^24, where adding 1 no longer changes it.
float countAfter(std::size_t moves) {
    constexpr std::size_t LAST_EXACT = std::size_t(1) << 24;
    return static_cast<float>(std::min(moves, LAST_EXACT));
}

// ROW_TEXT of any arrangement, as MAKE_ROW_TEXT composes it from BOARD.
Text rowTextOf(const Board& board) {
    Text row;
    for (int i = 1; i <= 9; ++i) {
        row += HEX_TEXT(board[static_cast<std::size_t>(i)]);
        row += ' ';
    }
    row += CHAR_TEXT(CARRIAGE_RETURN);
    return row;
}

// Releases a text's memory too, which clear() keeps: an undo list of a million
// steps is let go when a new step drops it.
void release(Text& text) {
    Text().swap(text);
}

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

void Game::dispatchEvent() {
    const float c = EVENT_CODE;
    // With nothing to take back or make again nothing has changed, and the
    // solved check would beep again over a solved row.
    if (c == code(Event::UndoAsked) || c == code(Event::RedoAsked)) {
        EVENT_CODE = code(Event::None);
        if (c == code(Event::UndoAsked) ? takeBack() : makeAgain()) CHECK_SOLVED();
        return;
    }
    // Only EDIT1_CHANGE sets a code above 8, and it sets 9. The rule is "9 or
    // more", not "9", so that a code beyond the table reads the count box,
    // which changes nothing on the board, instead of falling through to
    // RECORD_MOVE and logging a move nobody made.
    if (c >= code(Event::CountEdited)) {
        readScrambleCount();
        return; // an edit is no move: no solved check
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
}

void Game::orderBoard() {
    for (int i = 1; i <= 9; ++i)
        BOARD[static_cast<std::size_t>(i)] = toCell(i);
}

void Game::NEW_PROBLEM() {
    problemMade_ = false;
    // Nothing of the old problem can be taken back or made again.
    std::vector<Text>().swap(retriedLogs_);
    release(redoSteps_);
    lastStep_ = Step();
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
    ROW_TEXT = rowTextOf(BOARD);
}

void Game::showHistory() {
    for (std::size_t row = 0; row < historyRows_.size(); ++row)
        controls_.setText(control::HISTORY_ROWS[row], historyRows_[row]);
}

void Game::RECORD_MOVE() {
    release(redoSteps_); // a new move: what was taken back is gone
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
    // The moves are kept for an undo of the retry. A retry right after a retry
    // changes nothing that an undo could give back, so it is no step and
    // leaves what could be made again.
    if (!MOVE_LOG.empty() || retriedLogs_.empty()) {
        release(redoSteps_);
        retriedLogs_.push_back(std::move(MOVE_LOG));
    }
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

bool Game::takeBack() {
    if (!MOVE_LOG.empty()) {
        const char digit = MOVE_LOG.back();
        MOVE_LOG.pop_back();
        // Each operation is its own inverse.
        applyOperation(BOARD, digit - '0');
        redoSteps_.push_back(digit);
        lastStep_ = {Step::Kind::Move, digit - '0'};
    } else if (!retriedLogs_.empty()) {
        MOVE_LOG = std::move(retriedLogs_.back());
        retriedLogs_.pop_back();
        BOARD = START_BOARD;
        for (const char digit : MOVE_LOG)
            applyOperation(BOARD, digit - '0');
        redoSteps_.push_back(RETRY_STEP);
        lastStep_ = {Step::Kind::Retry, 0};
    } else {
        lastStep_ = Step();
        return false;
    }
    showMovesFromLog();
    return true;
}

// The step made again through its own routine, as the player made it; the
// rest of the steps taken back stay, since a redo is no new step.
bool Game::makeAgain() {
    if (redoSteps_.empty()) {
        lastStep_ = Step();
        return false;
    }
    const char step = redoSteps_.back();
    redoSteps_.pop_back();
    Text rest = std::move(redoSteps_);
    if (step == RETRY_STEP) {
        RETRY();
        lastStep_ = {Step::Kind::Retry, 0};
    } else {
        applyOperation(BOARD, step - '0');
        EVENT_CODE = static_cast<float>(step - '0');
        RECORD_MOVE();
        lastStep_ = {Step::Kind::Move, step - '0'};
    }
    redoSteps_ = std::move(rest);
    return true;
}

// Row j above the newest shows the arrangement j moves back, found by applying
// the last j moves again (each undoes itself); above the problem's own row,
// the rows that the new problem (blanks) or the retry (empty) left.
void Game::showMovesFromLog() {
    const Text before = retriedLogs_.empty() ? BLANKS(BLANK_ROW_WIDTH) : Text();
    Board row = BOARD;
    std::size_t moves = MOVE_LOG.size();
    for (std::size_t slot = historyRows_.size(); slot-- > 0;) {
        if (slot + 1 < historyRows_.size()) {
            if (moves == 0) {
                historyRows_[slot] = before;
                continue;
            }
            applyOperation(row, MOVE_LOG[--moves] - '0');
        }
        historyRows_[slot] = rowTextOf(row);
    }
    showHistory();
    MOVE_COUNT = countAfter(MOVE_LOG.size());
    controls_.setText(control::MOVE_COUNTER, NUMBER_TEXT(MOVE_COUNT));
    controls_.setText(control::OPERATION_ORDER, MOVE_LOG);
}

void Game::SHOW_ANSWER() {
    controls_.setText(control::ANSWER, ANSWER_LOG);
    EVENT_CODE = code(Event::None);
}

void Game::readScrambleCount() {
    SCRAMBLE_COUNT = toSingle(TEXT_NUMBER(controls_.text(control::COUNT_BOX)));
}

} // namespace torvelo
