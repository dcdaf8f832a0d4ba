/*
 * Holds the main window's layout as a compile-time table with one row per control: where it sits,
 * what it first shows, its face, size, colours, alignment, wrapping and screen-reader description.
 * The constants above the table are shorthands that keep each row on one line. A static check ties
 * the row order to CONTROL_NAMES, and the table is then published as LAYOUT, which the window
 * walks in order to create its controls. The build stops unless TORVELO_CONTACT is defined, since
 * TEXT3 shows it.
 */
#include "window/layout.h"

#ifndef TORVELO_CONTACT
#error "TORVELO_CONTACT comes from the build (CMake cache string of the same name)"
#endif

namespace torvelo {

namespace {

// Each row's text colour and background are given as QRgb. For labels and the edit box, setColours
// in mainform puts both into the palette, while buttons keep the platform's own colours.
constexpr QRgb BLACK = qRgb(0, 0, 0);
constexpr QRgb WHITE = qRgb(255, 255, 255);
constexpr QRgb RED = qRgb(255, 0, 0);
constexpr QRgb BLUE = qRgb(0, 0, 255);
constexpr QRgb MAGENTA = qRgb(255, 0, 255);
constexpr QRgb YELLOW = qRgb(255, 255, 0);
constexpr QRgb CYAN = qRgb(0, 255, 255);

// Each ControlKind gets a short alias so that the table's columns line up.
constexpr auto LABEL = ControlKind::Label;
constexpr auto RULER = ControlKind::Ruler;
constexpr auto BUTTON = ControlKind::Button;
constexpr auto EDIT = ControlKind::Edit;

// Labels start at the top left, so wrapped text begins on the first line. The edit box's single
// line is centred vertically within its 22-pixel height.
constexpr Qt::Alignment LEFT = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment CENTRED_TOP = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment CENTRED = Qt::AlignCenter;
constexpr Qt::Alignment EDIT_LEFT = Qt::AlignLeft | Qt::AlignVCenter;

// Faces are named as the rows ask for them; where a face is missing, mapMissingFaces substitutes
// an installed one that has Japanese glyphs.
constexpr const char* P_GOTHIC = "ＭＳ Ｐゴシック";
constexpr const char* GOTHIC = "ＭＳ ゴシック";
constexpr const char* HEISEI = "ＤＨＰ平成ゴシックW5";

// clang-format off
constexpr std::array<ControlSpec, CONTROL_COUNT> TABLE{{
    // The heading TEXT1 had no row of its own; it fills the gap left of TEXT3
    // and above the ruler with the game's title, like the other black labels.
    {"TEXT1",   LABEL,  44,  11, 330, 44, "Torvelo",            P_GOTHIC, 16, BLACK,   WHITE,  LEFT,        true,  ""},
    {"TEXT2",   RULER,  143, 66, 220, 33, "１ 2 3 4 5 6 7 8 9", HEISEI,   16, MAGENTA, WHITE,  CENTRED_TOP, true,  "マスの番号 1から9"},
    {"BUTTON1", BUTTON, 44, 110,  77, 22, "Ｆ１",               P_GOTHIC, 12, BLACK,   WHITE,  CENTRED,     false, "1から4番目のマスを逆順にする"},
    {"BUTTON2", BUTTON, 44, 154,  77, 22, "Ｆ２",               P_GOTHIC, 12, BLACK,   WHITE,  CENTRED,     false, "2から5番目のマスを逆順にする"},
    {"BUTTON3", BUTTON, 44, 198,  77, 22, "Ｆ３",               P_GOTHIC, 12, BLACK,   WHITE,  CENTRED,     false, "5から8番目のマスを逆順にする"},
    {"BUTTON4", BUTTON, 44, 242,  77, 22, "Ｆ４",               P_GOTHIC, 12, BLACK,   WHITE,  CENTRED,     false, "6から9番目のマスを逆順にする"},
    {"BUTTON5", BUTTON, 44, 286,  77, 22, "Ｆ５",               P_GOTHIC, 12, BLACK,   WHITE,  CENTRED,     false, "列の両端をまたいで 8 9 1 2番目のマスを逆順にする"},
    {"BUTTON6", BUTTON, 44, 341,  77, 22, "問題作成",           P_GOTHIC, 10, BLACK,   WHITE,  CENTRED,     false, "新しい問題を作る"},
    {"BUTTON7", BUTTON, 44, 429,  77, 22, "解答",               P_GOTHIC, 10, BLACK,   WHITE,  CENTRED,     false, "問題を作ったときの並びをそろえる手順を表示する"},
    {"EDIT1",   EDIT,   132, 341, 44, 22, "",                   P_GOTHIC, 10, BLUE,    WHITE,  EDIT_LEFT,   false, "問題を作るときに崩す回数"},
    {"TEXT11",  LABEL,  374, 110, 253, 33, "",                  GOTHIC,   16, BLACK,   WHITE,  LEFT,        true,  "4手前の並び"},
    {"TEXT12",  LABEL,  374, 154, 253, 33, " ",                 GOTHIC,   16, BLACK,   WHITE,  LEFT,        true,  "3手前の並び"},
    {"TEXT13",  LABEL,  374, 198, 253, 33, " ",                 GOTHIC,   16, BLACK,   WHITE,  LEFT,        true,  "2手前の並び"},
    {"TEXT14",  LABEL,  374, 242, 253, 33, " ",                 GOTHIC,   16, BLACK,   WHITE,  LEFT,        true,  "1手前の並び"},
    {"TEXT15",  LABEL,  374, 286, 253, 33, " ",                 GOTHIC,   16, BLACK,   WHITE,  LEFT,        true,  "今の並び"},
    {"TEXT16",  LABEL,  363,  66,  88, 22, "変換回数",          P_GOTHIC, 12, RED,     YELLOW, LEFT,        true,  ""},
    {"TEXT17",  LABEL,  473,  66, 154, 22, "",                  P_GOTHIC, 13, BLUE,    WHITE,  LEFT,        true,  "これまでの手数"},
    {"BUTTON8", BUTTON, 209, 341,  77, 22, "やり直し",          P_GOTHIC, 10, BLACK,   WHITE,  CENTRED,     false, "問題を作ったときの並びからやり直す"},
    {"TEXT18",  LABEL,  44,  385,  77, 22, " 操作順序",         P_GOTHIC, 10, BLACK,   CYAN,   LEFT,        true,  ""},
    {"TEXT3",   LABEL,  418,  22, 198, 22, TORVELO_CONTACT,     GOTHIC,   10, BLACK,   WHITE,  LEFT,        true,  "連絡先"},
    {"TEXT4",   LABEL,  132, 385, 495, 22, "",                  GOTHIC,   14, BLUE,    WHITE,  LEFT,        true,  "これまでに使った操作の番号"},
    {"TEXT5",   LABEL,  132, 429, 484, 22, " ",                 GOTHIC,   14, RED,     WHITE,  LEFT,        true,  "問題を作ったときの並びをそろえる手順"},
}};
// clang-format on

constexpr bool namedInCreationOrder() {
    // Row i must carry CONTROL_NAMES[i]. Comparing string_views is constexpr, so the whole walk
    // runs at compile time.
    for (std::size_t i = 0; i < CONTROL_COUNT; ++i)
        if (TABLE[i].name != CONTROL_NAMES[i]) return false;
    // The names match only if every row matched.
    return true;
}
// Adding, removing or reordering a row without doing the same in CONTROL_NAMES stops the build,
// because creation order, and therefore focus order, follows this table.
static_assert(namedInCreationOrder(), "the layout's rows follow CONTROL_NAMES");

} // namespace

// The constexpr table is copied once into this object, which has external linkage so other files
// can read it through the header's extern declaration.
const std::array<ControlSpec, CONTROL_COUNT> LAYOUT = TABLE;

} // namespace torvelo
