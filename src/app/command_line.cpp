#include "app/command_line.h"

#include <string_view>

#ifndef TORVELO_VERSION
#error "TORVELO_VERSION comes from the build (the CMake project version)"
#endif

namespace torvelo {

Request commandLineRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return Request::Help;
        if (argument == "--version") return Request::Version;
    }
    return Request::Play;
}

std::string helpText(Language language) {
    if (language == Language::Japanese)
        return "使用法: torvelo [--help] [--version]\n"
               "\n"
               "一列に並んだ9つの数字を 1 2 3 4 5 6 7 8 9 の順に戻すパズルです。\n"
               "Ｆ１〜Ｆ５の操作は、それぞれ決まった位置で隣り合う4マスの並びを逆順にします。\n"
               "ウィンドウの上で、マウスとキーボードで操作します。\n"
               "\n"
               "キー操作:\n"
               "  F1〜F5          同じ番号のボタン（Ｆ１〜Ｆ５）を押す\n"
               "  Tab、Shift+Tab  ボタンと回数の欄の間でフォーカスを移す\n"
               "  Enter、Space    フォーカスのあるボタンを押す\n"
               "  Ctrl+C          ゲームを中断する（ボタンにも回数の欄にもフォーカスがないとき）\n"
               "\n"
               "オプション:\n"
               "  --help     この使い方を表示して終了する\n"
               "  --version  バージョンを表示して終了する\n"
               "\n"
               "詳しくは man torvelo を参照してください。\n";
    // In ASCII alone, so that a terminal in the C locale shows all of it.
    return "Usage: torvelo [--help] [--version]\n"
           "\n"
           "A puzzle: put nine digits in a row back in the order 1 2 3 4 5 6 7 8 9.\n"
           "F1 to F5 each reverse a fixed window of four neighbouring cells.\n"
           "The game is played with the mouse and the keyboard in its window.\n"
           "\n"
           "Keys:\n"
           "  F1 ... F5       press the button of that operation\n"
           "  Tab, Shift+Tab  move the focus among the buttons and the count box\n"
           "  Enter, Space    press the button that has the focus\n"
           "  Ctrl+C          interrupt the game (while neither a button nor the\n"
           "                  count box has the focus)\n"
           "\n"
           "Options:\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "See man torvelo for more.\n";
}

std::string versionText() {
    return std::string("torvelo ") + TORVELO_VERSION + "\n";
}

} // namespace torvelo
