// The start-up benchmark's reference: a plain Qt window with the game's 22
// controls (labels, buttons and one edit box) at the layout's places, with the
// texts the game shows once it has started, made the way any Qt program makes
// one and shown. Nothing else of the game's is used: no fonts chosen, no icon,
// no drawing surface.
#include "window/layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <string_view>

namespace {

// What the game writes at start over the layout's first texts.
const std::map<std::string_view, const char*> STARTED = {
    {"EDIT1", " 6"},
    {"TEXT11", "1 2 3 4 5 6 7 8 9"},
    {"TEXT12", "1 2 3 4 5 6 7 8 9"},
    {"TEXT13", "1 2 3 4 5 6 7 8 9"},
    {"TEXT14", "1 2 3 4 5 6 7 8 9"},
    {"TEXT15", "1 2 3 4 5 6 7 8 9"},
    {"TEXT17", " 0"},
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.move(torvelo::WINDOW_X, torvelo::WINDOW_Y);
    window.resize(torvelo::CLIENT_WIDTH, torvelo::CLIENT_HEIGHT);
    for (const torvelo::ControlSpec& control : torvelo::LAYOUT) {
        const auto started = STARTED.find(control.name);
        const QString text =
            QString::fromUtf8(started != STARTED.end() ? started->second : control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case torvelo::ControlKind::Label:
        case torvelo::ControlKind::Ruler:
            widget = new QLabel(text, &window);
            break;
        case torvelo::ControlKind::Button:
            widget = new QPushButton(text, &window);
            break;
        case torvelo::ControlKind::Edit:
            widget = new QLineEdit(text, &window);
            break;
        }
        widget->setGeometry(control.x, control.y, control.width, control.height);
    }
    window.show();
    return app.exec();
}
