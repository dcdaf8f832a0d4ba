// The start-up benchmark's reference: a plain Qt window with the game's 22
// controls (labels, buttons and one edit box) at the same places, with the
// same texts, made the way any Qt program makes one and shown. Nothing of the
// game's own is used: no fonts chosen, no icon, no drawing surface.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

enum class Kind { Label, Button, Edit };

struct Control {
    Kind kind;
    int x, y, width, height;
    const char* text;
};

constexpr Kind label = Kind::Label;
constexpr Kind button = Kind::Button;
constexpr Kind edit = Kind::Edit;

// clang-format off
constexpr Control controls[] = {
    {label,   44,  11, 330, 44, "Torvelo"},
    {label,  143,  66, 220, 33, "１ 2 3 4 5 6 7 8 9"},
    {button,  44, 110,  77, 22, "Ｆ１"},
    {button,  44, 154,  77, 22, "Ｆ２"},
    {button,  44, 198,  77, 22, "Ｆ３"},
    {button,  44, 242,  77, 22, "Ｆ４"},
    {button,  44, 286,  77, 22, "Ｆ５"},
    {button,  44, 341,  77, 22, "問題作成"},
    {button,  44, 429,  77, 22, "解答"},
    {edit,   132, 341,  44, 22, " 6"},
    {label,  374, 110, 253, 33, "1 2 3 4 5 6 7 8 9"},
    {label,  374, 154, 253, 33, "1 2 3 4 5 6 7 8 9"},
    {label,  374, 198, 253, 33, "1 2 3 4 5 6 7 8 9"},
    {label,  374, 242, 253, 33, "1 2 3 4 5 6 7 8 9"},
    {label,  374, 286, 253, 33, "1 2 3 4 5 6 7 8 9"},
    {label,  363,  66,  88, 22, "変換回数"},
    {label,  473,  66, 154, 22, " 0"},
    {button, 209, 341,  77, 22, "やり直し"},
    {label,   44, 385,  77, 22, " 操作順序"},
    {label,  418,  22, 198, 22, "torvelo@example.org"},
    {label,  132, 385, 495, 22, ""},
    {label,  132, 429, 484, 22, ""},
};
// clang-format on

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.move(15, 14);
    window.resize(640, 468);
    for (const Control& control : controls) {
        const QString text = QString::fromUtf8(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case Kind::Label:
            widget = new QLabel(text, &window);
            break;
        case Kind::Button:
            widget = new QPushButton(text, &window);
            break;
        case Kind::Edit:
            widget = new QLineEdit(text, &window);
            break;
        }
        widget->setGeometry(control.x, control.y, control.width, control.height);
    }
    window.show();
    return app.exec();
}
