// Game, in the order a game lives: start-up and the main loop's dispatch, a new
// problem and its scramble, the bookkeeping of a move, the solved check, retry,
// the answer and the count. The five operations are one table look-up each,
// in game.h.
#include "engine/game.h"

#include <algorithm>
#include <array>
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

Event Game::turn() {
    controls_.WAIT_EVENT();
    return dispatchEvent();
}

Event Game::dispatchEvent() {
    const float c = EVENT_CODE;
    // With nothing to take back or make again nothing has changed, and the
    // solved check would beep again over a solved row.
    if (c == code(Event::UndoAsked) || c == code(Event::RedoAsked)) {
        EVENT_CODE = code(Event::None);
        if (c == code(Event::UndoAsked) ? takeBack() : makeAgain()) CHECK_SOLVED();
        return c == code(Event::UndoAsked) ? Event::UndoAsked : Event::RedoAsked;
    }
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

namespace {

// The scramble's working state, in a form its loop keeps in registers: the
// board's cells four bits each (cell i in bits 4(i-1) to 4i-1), the source's
// state, the last two steps, the steps and draws made.
struct ScrambleState {
    std::uint64_t cells;
    std::uint32_t random;
    int last;
    int prev;
    std::uint64_t done;
    std::uint64_t draws;
};

// Whether draw r is refused after last and prev, for every r, last and prev
// the scramble meets, looked up at refusalIndex(r, last, prev).
constexpr std::size_t refusalIndex(int r, int last, int prev) {
    return static_cast<std::size_t>(r) * 64 + static_cast<std::size_t>(last) * 8 +
           static_cast<std::size_t>(prev);
}

constexpr std::array<std::uint8_t, 512> REFUSALS = [] {
    std::array<std::uint8_t, 512> table{};
    for (int r = 1; r <= 5; ++r)
        for (int last = 0; last <= 7; ++last)
            for (int prev = 0; prev <= 7; ++prev)
                table[refusalIndex(r, last, prev)] = drawRefused(r, last, prev) ? 1 : 0;
    return table;
}();

// OPERATION_EXCHANGES on the packed cells: each pair exchanged by one delta
// swap, the cell nearer the start (bits `low`) with the one `distance` bits
// further. Operation 0, no operation, exchanges nothing: its masks are empty.
struct DeltaSwap {
    std::uint64_t low = 0;
    unsigned distance = 0;
};

constexpr std::array<std::array<DeltaSwap, 2>, 6> SWAPS = [] {
    std::array<std::array<DeltaSwap, 2>, 6> swaps{};
    for (std::size_t op = 1; op < swaps.size(); ++op) {
        for (std::size_t pair = 0; pair < 2; ++pair) {
            const Exchange& e = OPERATION_EXCHANGES[op][pair];
            const int nearer = std::min(e.first, e.second);
            const int further = std::max(e.first, e.second);
            swaps[op][pair] = {std::uint64_t(0xF) << (4 * (nearer - 1)),
                               static_cast<unsigned>(4 * (further - nearer))};
        }
    }
    return swaps;
}();

std::uint64_t packed(const Board& board) {
    std::uint64_t cells = 0;
    for (std::size_t i = 9; i >= 1; --i)
        cells = cells << 4 | static_cast<std::uint64_t>(board[i]);
    return cells;
}

void unpack(std::uint64_t cells, Board& board) {
    for (std::size_t i = 1; i <= 9; ++i, cells >>= 4)
        board[i] = static_cast<std::int16_t>(cells & 0xF);
}

// At most `most` draws, each mixing `seconds` into the source, until `steps`
// steps are done. The answer's digit for step n goes to answer[steps - 1 - n],
// most recent first. Nothing here branches on a draw: a refused draw applies
// operation 0 and leaves the step count, so its digit is written over by the
// next; the processor need not guess which draws are refused, a coin toss it
// loses one time in four.
void makeDraws(ScrambleState& state, int seconds, std::uint64_t most, std::uint64_t steps,
               char* answer) {
    // Locals, not the state's members: every write of the answer could alias
    // them otherwise, and they would go through memory at every draw.
    std::uint64_t cells = state.cells;
    std::uint32_t random = state.random;
    int last = state.last;
    int prev = state.prev;
    // The answer's slot for the next step: it is written from the end.
    std::uint64_t left = steps - state.done;
    const auto seed = static_cast<std::uint32_t>(seconds);
    std::uint64_t n = 0;
    for (; n < most && left > 0; ++n) {
        // SEED_RANDOM and NEXT_RANDOM; R = 1 + floor(5 m / 2^23), exactly what
        // FLOOR(m * 2^-23 * 5 + 1) gives.
        random ^= seed;
        std::uint32_t m = 0;
        do {
            random = random * 2058568021u + 1276750819u;
            m = random >> 9;
        } while (m == 0);
        const int r = 1 + static_cast<int>((5 * m) >> 23);

        const int accepted = 1 - REFUSALS[refusalIndex(r, last, prev)];
        const int all = -accepted; // every bit set where the draw is accepted
        const auto& swap = SWAPS[static_cast<std::size_t>(r & all)];
        // Both pairs from the same cells: they share none.
        const std::uint64_t inner = ((cells >> swap[0].distance) ^ cells) & swap[0].low;
        const std::uint64_t outer = ((cells >> swap[1].distance) ^ cells) & swap[1].low;
        cells ^= inner | inner << swap[0].distance | outer | outer << swap[1].distance;
        answer[left - 1] = static_cast<char>('0' + r);
        left -= static_cast<std::uint64_t>(accepted);
        // Chosen by masks, not a branch, which the compiler would keep here.
        prev = (last & all) | (prev & ~all);
        last = (r & all) | (last & ~all);
    }
    state.draws += n;
    state.cells = cells;
    state.random = random;
    state.last = last;
    state.prev = prev;
    state.done = steps - left;
}

} // namespace

// Every draw mixes the clock's current seconds into the pseudo-random source
// and steps it; a refused draw does too, and changes nothing but the source.
// The seconds are what the game's seed text (the seconds of one reading of the
// time, then ":" and the tens of the minutes of another) always reads as, so
// one reading of the clock per draw gives the same seed; tst_text shows the two
// agree.
//
// A reading per draw would cost as much as the rest of the draw. The time of
// day only goes forward, so two readings that agree mean that every reading
// between them would have agreed too: the scramble reads the clock for one
// draw, makes the next DRAWS_BETWEEN_READINGS - 1 on the same seconds and
// reads it again. If the time has moved meanwhile (about once a second), it
// goes back to the draw after the one read for and makes those draws again,
// each on a reading of its own, as though it had read the clock at every draw.
void Game::scramble() {
    const std::uint64_t steps = scrambleSteps(SCRAMBLE_COUNT);
    Text answer(static_cast<std::size_t>(steps), '\0');
    ScrambleState state{packed(BOARD),
                        random_.RANDOM_STATE,
                        static_cast<int>(LAST_OP),
                        static_cast<int>(PREV_OP),
                        0,
                        draws_};

    auto lastTurn = std::chrono::steady_clock::now();
    TimeOfDay reading = clock_.atDraw(state.draws);
    while (state.done < steps) {
        // The draw the clock was read for.
        makeDraws(state, reading.seconds, 1, steps, answer.data());
        if (state.done == steps) break;

        const ScrambleState before = state;
        makeDraws(state, reading.seconds, DRAWS_BETWEEN_READINGS - 1, steps, answer.data());
        TimeOfDay next = clock_.atDraw(state.draws);
        if (!sameTime(next, reading)) {
            const std::uint64_t until = state.draws;
            state = before;
            while (state.draws < until && state.done < steps) {
                makeDraws(state, clock_.atDraw(state.draws).seconds, 1, steps, answer.data());
            }
            if (state.done == steps) break;
            next = clock_.atDraw(state.draws);
        }
        reading = next;

        if (std::chrono::steady_clock::now() - lastTurn >= RESPONSIVE_INTERVAL) {
            random_.RANDOM_STATE = state.random;
            draws_ = state.draws;
            controls_.keepResponsive();
            lastTurn = std::chrono::steady_clock::now();
        }
    }
    unpack(state.cells, BOARD);
    random_.RANDOM_STATE = state.random;
    draws_ = state.draws;
    LAST_OP = static_cast<float>(state.last);
    PREV_OP = static_cast<float>(state.prev);
    ANSWER_LOG = std::move(answer);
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
