// The process around MAIN: the command line, the display, Qt and the session.
#include "app/command_line.h"
#include "app/display.h"
#include "app/identity.h"
#include "app/language.h"
#include "app/main_program.h"
#include "app/translations.h"
#include "window/mainform.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[]) {
    const torvelo::CommandLine commandLine = torvelo::readCommandLine(argc, argv);
    const torvelo::Language language = torvelo::messageLanguage();
    switch (commandLine.request) {
    case torvelo::Request::Help:
        std::cout << torvelo::helpText(language);
        return 0;
    case torvelo::Request::Version:
        std::cout << torvelo::versionText();
        return 0;
    case torvelo::Request::Shortest: {
        const torvelo::ShortestAnswer answer = torvelo::shortestAnswer(commandLine.row, language);
        (answer.status == 0 ? std::cout : std::cerr) << answer.line << '\n';
        return answer.status;
    }
    case torvelo::Request::Play:
        break;
    }
    if (const std::string problem = torvelo::displayProblem(language); !problem.empty()) {
        std::cerr << problem << '\n';
        return 1;
    }
    torvelo::preferX11();

    // Qt is shown the program's name alone: the game takes no arguments, so
    // none can retitle, resize or re-platform its window.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    torvelo::identifyTheGame();
    torvelo::useJapaneseQtTexts();
    return torvelo::MAIN(torvelo::openGameWindow);
}
