#include "window/hint.h"

#include "engine/game.h"
#include "window/shortest_way_text.h"
#include "window/widgets.h"

namespace torvelo {

namespace {

// Long enough to find the button, short enough not to linger over play.
constexpr int SHOWN_MS = 1200;

} // namespace

Hint::Hint(HintTargets targets, QObject* parent) : QObject(parent), targets_(std::move(targets)) {
    shown_.setSingleShot(true);
    shown_.setInterval(SHOWN_MS);
    connect(&shown_, &QTimer::timeout, this, &Hint::putOut);
}

bool Hint::available() const {
    return game_ && game_->hasProblem();
}

void Hint::give() {
    if (!available()) return;
    putOut();
    const NextOperation next = nextOperation(game_->board());
    // A row in order lights nothing: it shows itself as solved.
    if (next.number != 0) {
        lit_ = targets_.operationButtons[static_cast<std::size_t>(next.number - 1)];
        lit_->setLit(true);
        shown_.start();
    }
    if (targets_.say) targets_.say(next.sentence);
}

void Hint::putOut() {
    if (lit_) lit_->setLit(false);
    lit_ = nullptr;
}

} // namespace torvelo
