// A plain Qt edit box that takes the input method, as any text field does:
// what it holds when Return is pressed goes to standard output, and it ends.
// The input-method test types into it first, to see that the input method
// really composes before it holds the game's count box to a different rule.
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("im-probe"));
    QObject::connect(&edit, &QLineEdit::returnPressed, [&edit] {
        std::printf("%s\n", edit.text().toUtf8().constData());
        std::fflush(stdout);
        QApplication::quit();
    });
    edit.resize(300, 40);
    edit.show();
    return QApplication::exec();
}
