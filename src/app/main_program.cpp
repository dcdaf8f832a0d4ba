#include "app/main_program.h"

#include "app/identity.h"
#include "app/session.h"
#include "engine/clock.h"
#include "engine/game.h"
#include "window/boxes.h"
#include "window/mainform.h"
#include "window/screen_reader.h"

#include <QApplication>
#include <new>

namespace torvelo {

std::unique_ptr<MAINFORM> openGameWindow() {
    // Logout, shutdown and a lost display close the window, as the player can;
    // watched from before the window opens, so that none of them is missed.
    auto session = std::make_unique<SessionEnd>([] { QApplication::closeAllWindows(); });
    std::unique_ptr<MAINFORM> form = MAINFORM::open();
    session.release()->setParent(form.get());
    // The window opened with the built-in icon; the theme's, where the
    // desktop has one, comes once the window is on the screen.
    useThemedIcon();
    return form;
}

void startGame(Game& game, MAINFORM& form) {
    game.startUp();
    form.screenReader().tellAtStart(sentenceAtStart(game));
}

void playTurn(Game& game, MAINFORM& form) {
    const Event handled = game.turn();
    form.screenReader().tell(sentenceAfter(game, handled));
}

int MAIN(const WindowOpener& openWindow) {
    std::unique_ptr<MAINFORM> form;
    try {
        form = openWindow();
    } catch (const WindowNotOpened& failure) {
        showWindowNotOpenedBox(failure.reason());
        return 1;
    }
    SystemClock clock;
    Game game(*form, clock);
    form->connectGame(game);

    try {
        startGame(game, *form);
        for (;;)
            playTurn(game, *form);
    } catch (const GameEnded& ending) {
        if (ending.reason() == GameEnded::Reason::Interrupted) showInterruptedBox(form.get());
        return 0;
    } catch (const FatalError& error) {
        // The game failed, so the status says so; the box tells the player why.
        showFatalErrorBox(form.get(), error.code());
        return 1;
    } catch (const std::bad_alloc&) {
        // What failed to fit has been let go while unwinding: the box fits.
        showNotEnoughMemoryBox(form.get());
        return 1;
    }
}

} // namespace torvelo
