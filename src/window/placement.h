// The window's place and size: where the player put it and never larger than
// its grid, whatever a window manager does.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <cstdint>

class QWidget;
class QWindow;
struct xcb_connection_t;

namespace torvelo {

// Some window managers make the window larger than its grid all the same
// (fluxbox maximises it and fills the screen with it, fluxbox and icewm resize
// it past its limit, xfwm4 and icewm fill the screen with it, on Wayland mutter
// maximises it), and others keep its size but move it and leave it in their
// maximised or full-screen state (openbox, KWin, mutter's full screen). The
// window then goes back where the player had it, once the manager has had its
// say: out of the manager's state, its frame's outer corner where it stood,
// its client area no larger than the grid in the direction that grew. A
// smaller window stays as small as it is; a tiling manager, which keeps the
// window in its tile whatever it asks, is left to it.
class Placement final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Places and sizes the window, not yet shown, and watches it from now on.
    explicit Placement(QWidget* window);
    ~Placement() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    enum class Phase {
        Player,    // where and as large as the player has it
        Leaving,   // the manager was asked to leave its state
        Returning, // asked back to its place and size
    };

    void watchX11();
    void readState();
    void leaveManagersState();
    void changed();
    void check();
    void seen(QPoint corner);
    void managerActs();
    void takeCandidate();
    void goBack();
    void ask(QSize size);
    void calm();
    bool managersState() const;
    bool folded() const;
    bool tooLarge() const;

    QWidget* window_;
    QWindow* handle_ = nullptr; // the platform window, once shown
    QPoint place_;              // where the player has the frame's outer corner
    QPoint candidate_;          // where the frame has stood since still_ began
    QElapsedTimer still_;       // how long it has stood there
    bool dragged_ = false;      // brought there by the player's drag
    QPoint asked_;              // where the frame was last asked to go
    QPoint landed_;             // where the manager put it instead
    Phase phase_ = Phase::Player;
    QTimer calm_; // runs out once the window has kept still a while
    bool checkDue_ = false;
    unsigned states_ = 0;  // the manager's state and folded, as last seen
    int sizeAnswers_ = 0;  // sizes put back since the window was last within its grid
    int stateAnswers_ = 0; // states left since the window was last calm
    int corrections_ = 0;  // moves that made up for where the manager put the frame
    // On X11: the window, the atoms of its state, and the state as the
    // manager last declared it (a bit for each atom after the first).
    enum { STATE, MAXIMISED_VERT, MAXIMISED_HORZ, FULL_SCREEN, SHADED, HIDDEN, ATOMS };
    xcb_connection_t* connection_ = nullptr;
    uint32_t x11Window_ = 0;
    uint32_t atoms_[ATOMS] = {};
    unsigned x11States_ = 0;
};

} // namespace torvelo
