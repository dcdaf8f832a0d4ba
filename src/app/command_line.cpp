/*
 * Turns the program's arguments into one request, supplies the help and version texts, and answers
 * a --shortest request. An answer passes through two checks in turn: typedRow judges how the row
 * was typed, then shortestWay judges the row itself and finds the operations. Each refusal from
 * either check becomes a message in the chosen language with exit status 2; a found way gets
 * status 0. The reasons are fixed tables chosen by refused, so adding a new refusal means adding a
 * Reason and a switch case.
 */
#include "app/command_line.h"

#include "app/typed_row.h"
#include "engine/shortest.h"

#include <string_view>

#ifndef TORVELO_VERSION
#error "TORVELO_VERSION comes from the build (the CMake project version)"
#endif

namespace torvelo {

// Scans from argv[1] and returns at the first option it knows, so later arguments are never looked
// at: "--version --help" gives Version. Unknown arguments are skipped without complaint.
CommandLine readCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return {Request::Help, {}};
        if (argument == "--version") return {Request::Version, {}};
        if (argument == "--shortest") {
            // --shortest as the last argument carries no row; shortestAnswer then refuses it with
            // NO_ROW.
            if (i + 1 == argc) return {Request::Shortest, {}};
            // The next argument is taken as the row whatever it is, so "--shortest --help" asks
            // for the row "--help" rather than for help.
            return {Request::Shortest, argv[i + 1]};
        }
    }
    // With no known option, the default-constructed CommandLine is returned.
    return {};
}

// Only Language::Japanese gets the Japanese text; any other language gets the English one.
std::string helpText(Language language) {
    // Each description starts in one column and ends as the others do; a
    // full-width character takes two columns.
    if (language == Language::Japanese)
        return "使用法: torvelo [--help] [--version] [--shortest 並び]\n"
               "\n"
               "一列に並んだ9つの数字を 1 2 3 4 5 6 7 8 9 の順に戻すパズルです。\n"
               "Ｆ１〜Ｆ５の操作は、それぞれ決まった位置で隣り合う4マスの数字を\n"
               "逆順に並べ替えます。問題は、そろった並びを、「問題作成」の右にある\n"
               "回数の入力欄に入れた回数だけ、ランダムな操作で崩して作ります。\n"
               "ウィンドウの中で、マウスとキーボードを使って遊びます。\n"
               "\n"
               "キーの使い方:\n"
               "  F1〜F5            同じ番号のボタン（Ｆ１〜Ｆ５）を押す\n"
               "  F6                次に押す操作のボタンを光らせる（次の一手）\n"
               "  F7                今の並び、手数、操作順序をスクリーンリーダーに\n"
               "                    読み上げさせる（今の状況）\n"
               "  Ctrl+Z            最後に打った手を戻す（一手戻す）\n"
               "  Ctrl+Shift+Z、Ctrl+Y\n"
               "                    戻した手をもう一度打つ（一手進める）\n"
               "  Tab、Shift+Tab    ボタンと回数の入力欄の間でフォーカスを移す\n"
               "  Enter、Space      フォーカスのあるボタンを押す\n"
               "  Ctrl+C            ボタンにも回数の入力欄にもフォーカスがないとき、\n"
               "                    ゲームを中断する\n"
               "\n"
               "オプション:\n"
               "  --help            この使い方を表示して終了する\n"
               "  --version         バージョンを表示して終了する\n"
               "  --shortest 並び   並び（321576498 や \"3 2 1 5 7 6 4 9 8\" のような\n"
               "                    9つの数字）を最短でそろえる手順を、Ｆ１〜Ｆ５の\n"
               "                    番号で表示して終了する\n"
               "\n"
               "詳しくは man torvelo を参照してください。\n";
    // In ASCII alone, so that a terminal in the C locale shows all of it.
    return "Usage: torvelo [--help] [--version] [--shortest ROW]\n"
           "\n"
           "A puzzle: put nine digits in a row back in the order 1 2 3 4 5 6 7 8 9.\n"
           "F1 to F5 each reverse a fixed window of four neighbouring cells. A problem\n"
           "is the ordered row scrambled by as many random operations as the count box,\n"
           "the input box right of the button that makes a problem, says.\n"
           "The game is played with the mouse and the keyboard in its window.\n"
           "\n"
           "Keys:\n"
           "  F1 ... F5         press the button of that operation\n"
           "  F6                light the button of the operation to press next\n"
           "  F7                have a screen reader say the row, the move count and\n"
           "                    the operation order\n"
           "  Ctrl+Z            take back the last move\n"
           "  Ctrl+Shift+Z, Ctrl+Y\n"
           "                    make again the last move taken back\n"
           "  Tab, Shift+Tab    move the focus among the buttons and the count box\n"
           "  Enter, Space      press the button that has the focus\n"
           "  Ctrl+C            while neither a button nor the count box has the focus,\n"
           "                    interrupt the game\n"
           "\n"
           "Options:\n"
           "  --help            print this help and exit\n"
           "  --version         print the version and exit\n"
           "  --shortest ROW    print the fewest operations that put ROW (nine digits,\n"
           "                    such as 321576498 or \"3 2 1 5 7 6 4 9 8\") in order, as\n"
           "                    the numbers of F1 to F5, and exit\n"
           "\n"
           "See man torvelo for more.\n";
}

// TORVELO_VERSION must expand to a string for this concatenation; the #error above stops the build
// when it is not defined.
std::string versionText() {
    return std::string("torvelo ") + TORVELO_VERSION + "\n";
}

namespace {

// The reasons, each in both languages: Japanese first, English (ASCII only).
// Each says what to give instead.
struct Reason {
    // Both fields point to string literals in the tables below, so a Reason never owns its text.
    const char* japanese;
    const char* english;
};

const Reason NO_ROW = {
    "torvelo: --shortest のあとに、321576498 のような9つの数字の並びを指定してください",
    "torvelo: give --shortest a row of nine digits, such as 321576498"};
const Reason NOT_NINE_DIGITS = {
    "torvelo: 並びは、321576498 や \"3 2 1 5 7 6 4 9 8\" のように9つの数字で指定してください",
    "torvelo: give the row as nine digits, such as 321576498 or \"3 2 1 5 7 6 4 9 8\""};
const Reason NOT_DIGITS = {"torvelo: 並びは数字と空白だけで、321576498 や \"3 2 1 5 7 6 4 9 8\" "
                           "のように指定してください",
                           "torvelo: give the row in digits and blanks only, such as 321576498 or "
                           "\"3 2 1 5 7 6 4 9 8\""};
const Reason NOT_ONE_TO_NINE = {"torvelo: 並びには1〜9の数字を1つずつ使ってください",
                                "torvelo: use each of the digits 1 to 9 once in the row"};
// Each operation exchanges two pairs of cells, so the rows they reach are the
// even arrangements; one exchange more or less makes any other row one of them.
const Reason UNREACHABLE = {
    "torvelo: この並びは、どんな手順でもそろいません。"
    "どれか2つの数字を入れ替えた並びを指定してください",
    "torvelo: no sequence of operations puts this row in order; give it with any two "
    "of its digits exchanged"};

// Every refusal exits with status 2, the same for all five reasons; as in helpText, any language
// other than Japanese is answered in English.
ShortestAnswer refused(const Reason& reason, Language language) {
    return {2, language == Language::Japanese ? reason.japanese : reason.english};
}

} // namespace

// The order of checks decides which message a bad row gets: a missing row first, then typing
// mistakes, then the row's content. For example, "1 2 3" is refused for its digit count before
// anyone asks whether the digits are 1 to 9.
ShortestAnswer shortestAnswer(const std::optional<std::string>& row, Language language) {
    if (!row) return refused(NO_ROW, language);
    const TypedRow typed = typedRow(*row);
    // Typing mistakes end here, before shortestWay is called, so shortestWay only ever sees a
    // board of nine digits.
    switch (typed.mistake) {
    case RowMistake::None:
        break;
    case RowMistake::WrongDigitCount:
        return refused(NOT_NINE_DIGITS, language);
    case RowMistake::NotADigitOrBlank:
        return refused(NOT_DIGITS, language);
    }
    // Whether the digits are 1 to 9 once each, and whether the row can be reached at all, is
    // decided by shortestWay, not here.
    const ShortestWay way = shortestWay(typed.board);
    switch (way.refusal) {
    case Refusal::None:
        break;
    case Refusal::NotAPermutation:
        return refused(NOT_ONE_TO_NINE, language);
    case Refusal::Unreachable:
        return refused(UNREACHABLE, language);
    }
    // Success gives status 0 and, as the text, the operations exactly as shortestWay returned
    // them.
    return {0, way.operations};
}

} // namespace torvelo
