#include "window/boxes.h"

#include "window/layout.h"
#include "window/platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <xcb/xcb.h>

namespace torvelo {

namespace {

bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

// Where a line of a box may break: after a Japanese comma, full stop or colon,
// and at a blank; never inside a word or a number.
bool mayBreakAfter(QChar c) {
    return c == u'、' || c == u'。' || c == u'：' || c == u' ';
}

// The text with a line that is wider than `room` broken where it may, as
// often as it must; a line that no break helps stays whole.
QString fitted(const QString& text, const QFontMetrics& metrics, int room) {
    QStringList lines;
    for (QString rest : text.split(u'\n')) {
        while (metrics.horizontalAdvance(rest) > room) {
            qsizetype cut = 0;
            for (qsizetype i = 1; i < rest.size(); ++i)
                if (mayBreakAfter(rest[i - 1]) && metrics.horizontalAdvance(rest.left(i)) <= room)
                    cut = i;
            if (cut == 0) break;
            QString head = rest.left(cut);
            if (head.endsWith(u' ')) head.chop(1);
            lines << head;
            rest = rest.mid(cut);
        }
        lines << rest;
    }
    return lines.join(u'\n');
}

// The frame's margins of a top-level box: its own once the window manager
// has framed it, until then those of the game's window, which the same
// manager framed.
QMargins frameMarginsOf(const QWidget& box) {
    const QMargins own = box.windowHandle() ? box.windowHandle()->frameMargins() : QMargins();
    const QWidget* over = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (!own.isNull() || !over) return own;
    const QRect frame = over->frameGeometry(), client = over->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Puts a box over the game's window (see centreOverGame in boxes.h) as it
// shows and as it fits itself to its text; and again once the window manager
// has framed it, where the frame is not the one guessed (a box has no resize
// handle where the game's window has one). Qt tells nothing when the frame
// comes (its xcb plugin only marks its margins to be read again), so the
// manager's _NET_FRAME_EXTENTS is watched on the X connection.
class Centring final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit Centring(QWidget* box) : QObject(box), box_(*box) {
        box->installEventFilter(this);
        if (xcb_connection_t* connection = x11Connection()) {
            frameExtents_ = x11Atom(connection, "_NET_FRAME_EXTENTS");
            qApp->installNativeEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            moveOver();
            // Where no window manager gives a new window the focus, the box
            // takes it, so that keys reach it.
            box_.activateWindow();
        } else if (event->type() == QEvent::Resize && box_.isVisible()) {
            moveOver();
        } else if (event->type() == QEvent::WindowStateChange) {
            // A box keeps its size: a maximise (Qt's own title bar on Wayland
            // has the button, on a box too) is left at once, but only once it
            // has been drawn at the size it was given. Weston ignores a
            // request to leave a state it has not seen drawn, and then ends
            // the game at the next other size. The state is the platform
            // window's; a resize clears the widget's own.
            leaving_ =
                box_.windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        } else if (event->type() == QEvent::Paint && leaving_) {
            leaving_ = false;
            QMetaObject::invokeMethod(
                this, [this] { box_.windowHandle()->setWindowStates(Qt::WindowNoState); },
                Qt::QueuedConnection);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        // Qt reads the new margins once its own handler has seen the change.
        if (change->atom == frameExtents_ && change->window == box_.internalWinId())
            QMetaObject::invokeMethod(this, &Centring::moveOver, Qt::QueuedConnection);
        return false;
    }

  private:
    // Where the frame's outer corner goes: centred on the game's frame (on
    // the place the window opens at, where it could not be opened), within
    // the screen.
    QPoint corner() const {
        const QWidget* over = box_.parentWidget() ? box_.parentWidget()->window() : nullptr;
        const QRect target =
            over ? over->frameGeometry() : QRect(WINDOW_X, WINDOW_Y, CLIENT_WIDTH, CLIENT_HEIGHT);
        QRect frame = box_.geometry().marginsAdded(frameMarginsOf(box_));
        frame.moveCenter(target.center());
        const QRect room = box_.screen()->availableGeometry();
        frame.moveLeft(
            std::max(room.left(), std::min(frame.left(), room.right() - frame.width() + 1)));
        frame.moveTop(
            std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height() + 1)));
        return frame.topLeft();
    }

    // Placed by its client area, which every window manager leaves where it
    // is asked to be; the frame's corner would be read by some as the
    // client's.
    void moveOver() {
        const QMargins margins = frameMarginsOf(box_);
        box_.setGeometry(QRect(corner() + QPoint(margins.left(), margins.top()), box_.size()));
    }

    QWidget& box_;
    xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
    bool leaving_ = false; // maximised or full screen, to be left once drawn
};

// Wide enough that the title is not cut off beside a title bar's buttons, even
// in a large title-bar font.
constexpr int MINIMUM_WIDTH = 320;

void widen(QGridLayout* grid) {
    grid->addItem(new QSpacerItem(MINIMUM_WIDTH, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The label's room for its lines: the screen less the rest of the box and its
// frame.
int lineRoom(const QWidget* box, const QLabel* label, const QMargins& frame) {
    const int rest = box->layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    return box->screen()->availableGeometry().width() - rest - frame.left() - frame.right();
}

// A message box over the game's window. Each line of its text stays one line,
// unless the screen is too narrow for it, and then breaks only where a line
// may break.
class CentredBox : public QMessageBox {
    Q_OBJECT
  public:
    CentredBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(icon, title, text, QMessageBox::Ok, parent), text_(text) {
        setTextFormat(Qt::PlainText);
        centreOverGame(this);
    }

  protected:
    void showEvent(QShowEvent* event) override {
        if (auto* grid = qobject_cast<QGridLayout*>(layout()); grid && !widened_) {
            widen(grid);
            widened_ = true;
        }
        QMessageBox::showEvent(event); // wraps a long line wherever it likes
        keepLinesWhole();
    }

    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        // QMessageBox lays itself out again, wrapping long lines, whenever its
        // layout asks.
        if (event->type() == QEvent::LayoutRequest && isVisible()) keepLinesWhole();
        return handled;
    }

  private:
    void keepLinesWhole() {
        QLabel* label = textLabel();
        if (!label) return;
        label->setWordWrap(false);
        label->setText(text_);
        shown_ = fitted(text_, label->fontMetrics(), lineRoom(this, label, frameMarginsOf(*this)));
        label->setText(shown_);
        setFixedSize(layout()->totalMinimumSize());
        // A maximise (the title bar Qt draws there has the button) must be
        // answered at the configured size: see placement.cpp.
        if (onWayland()) setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // As QMessageBox does: the label's changes asked for a layout once
        // more, which would wrap the lines again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    // The label that shows the text, found as any child is, by what it shows:
    // the icon's label shows none, the informative text's another.
    QLabel* textLabel() const {
        for (QLabel* label : findChildren<QLabel*>())
            if (label->text() == text_ || label->text() == shown_) return label;
        return nullptr;
    }

    QString text_;
    QString shown_; // the text as the label last showed it, its lines fitted
    bool widened_ = false;
};

// A box that only informs: the game's own dialog, laid out as a message box
// with the information icon, but which a screen reader announces as the
// dialog it is, not as an alert (Qt gives every QMessageBox the alert role,
// and Orca says 警告 for it).
class InformationBox final : public QDialog {
    Q_OBJECT
  public:
    InformationBox(const QString& title, const QString& text, QWidget* parent)
        : QDialog(parent), text_(text) {
        setWindowTitle(title);
        centreOverGame(this);
        // The message box's own icon, at its size.
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon_.setPixmap(style()
                            ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                            .pixmap(QSize(side, side), devicePixelRatio()));
        icon_.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label_.setTextFormat(Qt::PlainText);
        label_.setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        label_.setTextInteractionFlags(Qt::TextInteractionFlags(
            style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
        label_.setWordWrap(false);
        label_.setText(text);
        buttons_.setStandardButtons(QDialogButtonBox::Ok);
        buttons_.setCenterButtons(
            style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
        connect(&buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        // As a message box's: the icon, a narrow gap, the text; the button
        // below both.
        auto* grid = new QGridLayout(this);
        grid->addWidget(&icon_, 0, 0, 2, 1, Qt::AlignTop);
        grid->addItem(new QSpacerItem(ICON_GAP, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, 2,
                      1);
        grid->addWidget(&label_, 0, 2, 1, 1);
        grid->addWidget(&buttons_, 2, 0, 1, 3);
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        widen(grid);
        QPushButton* ok = buttons_.button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        ok->setFocus();
    }

  protected:
    void showEvent(QShowEvent* event) override {
        label_.setText(
            fitted(text_, label_.fontMetrics(), lineRoom(this, &label_, frameMarginsOf(*this))));
        setFixedSize(layout()->totalMinimumSize());
        // A maximise (the title bar Qt draws there has the button) must be
        // answered at the configured size: see placement.cpp.
        if (onWayland()) setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QDialog::showEvent(event);
    }

  private:
    static constexpr int ICON_GAP = 7;
    QString text_;
    QLabel icon_{this};
    QLabel label_{this};
    QDialogButtonBox buttons_{this};
};

// "任意のキーを押してください" means any key: whichever widget of the box has
// the focus, a key press dismisses it. A held key repeating, or a modifier on
// its own (the Ctrl still down from Ctrl+C), does not.
class AnyKeyBox final : public CentredBox {
    Q_OBJECT
  public:
    AnyKeyBox(QWidget* parent, const QString& text, const QString& informative)
        : CentredBox(QMessageBox::Warning, boxTitle(), text, parent) {
        setInformativeText(informative);
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || target->window() != this) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || isModifierOnly(key->key())) return false;
        accept();
        return true;
    }
};

void showBox(QWidget* parent, const QString& text, const QString& informative) {
    AnyKeyBox box(parent, text, informative);
    box.exec();
}

const QString PRESS_ANY_KEY = QStringLiteral("任意のキーを押してください");
const QString NOT_ENOUGH_MEMORY = QStringLiteral("メモリが足りません");

} // namespace

void centreOverGame(QWidget* box) {
    new Centring(box);
}

QString boxTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".EXE");
}

void showInterruptedBox(QWidget* parent) {
    showBox(parent, QStringLiteral("中断しました"), PRESS_ANY_KEY);
}

void showFatalErrorBox(QWidget* parent, int code) {
    showBox(parent, QStringLiteral("エラーが発生しました [%1]").arg(code), PRESS_ANY_KEY);
}

void showNotEnoughMemoryBox(QWidget* parent) {
    showBox(parent, NOT_ENOUGH_MEMORY, PRESS_ANY_KEY);
}

void showWindowNotOpenedBox(WindowNotOpened::Reason reason) {
    QString text;
    switch (reason) {
    case WindowNotOpened::Reason::CannotOpen:
        text = QStringLiteral("ウィンドウをオープンできません");
        break;
    case WindowNotOpened::Reason::NotEnoughMemory:
        text = NOT_ENOUGH_MEMORY;
        break;
    case WindowNotOpened::Reason::SystemTrouble:
        text = QStringLiteral("システムに異常があります");
        break;
    }
    showBox(nullptr, text, QString());
}

void showShortestWayBox(QWidget* parent, const QString& text) {
    InformationBox box(QStringLiteral("最短手順"), text, parent);
    box.exec();
}

} // namespace torvelo

#include "boxes.moc"
