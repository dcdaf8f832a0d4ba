#include "window/mainform.h"

#include "engine/game.h"
#include "window/cp932.h"
#include "window/diagram.h"
#include "window/fonts.h"
#include "window/hint.h"
#include "window/keys.h"
#include "window/menus.h"
#include "window/placement.h"
#include "window/platform.h"
#include "window/screen_reader.h"
#include "window/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace torvelo {

namespace {

struct HandlerOf {
    std::string_view name;
    MAINFORM::Handler handler;
};

// The nine events of the controls that the game handles; besides them only
// undo and redo (askUndo, askRedo) are queued, nothing else the window reports.
const HandlerOf HANDLERS[] = {
    {"BUTTON1", &MAINFORM::BUTTON1_ON}, {"BUTTON2", &MAINFORM::BUTTON2_ON},
    {"BUTTON3", &MAINFORM::BUTTON3_ON}, {"BUTTON4", &MAINFORM::BUTTON4_ON},
    {"BUTTON5", &MAINFORM::BUTTON5_ON}, {"BUTTON6", &MAINFORM::BUTTON6_ON},
    {"BUTTON7", &MAINFORM::BUTTON7_ON}, {"BUTTON8", &MAINFORM::BUTTON8_ON},
    {"EDIT1", &MAINFORM::EDIT1_CHANGE},
};

MAINFORM::Handler handlerOf(std::string_view name) {
    for (const HandlerOf& entry : HANDLERS)
        if (entry.name == name) return entry.handler;
    throw std::logic_error("no handler for " + std::string(name));
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// How much of a text one line of a control can possibly show. A visible
// character is at least one pixel wide and at most two bytes, and a line break
// is one more byte, so a line holds at most 2 * (width + 1) + 1 bytes.
std::size_t lineBytes(const ControlSpec& spec) {
    return 2 * (static_cast<std::size_t>(spec.width) + 1) + 1;
}

// How much of a text a label can possibly show: the lines are those that start
// within the label's height. A 16,777,215-digit operation order thus costs Qt
// a few thousand bytes to lay out. The bound assumes no line runs on unseen
// past the label's right edge, as a word wider than the label or a long run of
// blanks does, with a further word after it on a line still in view; the
// game's long texts (the operation order, the answer) are single words in
// one-line labels.
std::size_t labelBytes(const ControlSpec& spec, const QFont& font) {
    const int lineSpacing = std::max(1, QFontMetrics(font).lineSpacing());
    const auto lines = static_cast<std::size_t>((spec.height + lineSpacing - 1) / lineSpacing);
    return lines * lineBytes(spec);
}

void setColours(QWidget* widget, const ControlSpec& spec) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(spec.textColour));
    palette.setColor(QPalette::Window, QColor::fromRgb(spec.background));
    // The edit box draws its text and its inside in these roles; buttons keep
    // the platform's own button colours.
    palette.setColor(QPalette::Text, QColor::fromRgb(spec.textColour));
    palette.setColor(QPalette::Base, QColor::fromRgb(spec.background));
    widget->setPalette(palette);
}

} // namespace

// No maximise: the window may never be larger than its grid, and the window
// managers that offer maximise anyway (GNOME's mutter, metacity) then fill the
// screen with a white expanse, since they ignore a maximised window's size
// limit. Without the hint Qt withdraws the maximise function from the X
// window's Motif hints; minimise, resizing and the system menu stay.
MAINFORM::MAINFORM()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      surface_(QSize(CLIENT_WIDTH, CLIENT_HEIGHT), QColor::fromRgb(WINDOW_BACKGROUND),
               devicePixelRatioF()) {
    if (!QGuiApplication::primaryScreen())
        throw WindowNotOpened(WindowNotOpened::Reason::CannotOpen);
    mapMissingFaces();

    setWindowTitle(QStringLiteral("Torvelo"));
    // In the Tab cycle after BUTTON8; clicks give it the focus through
    // mousePressEvent, and for the left button only.
    setFocusPolicy(Qt::TabFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(WINDOW_BACKGROUND));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(palette);
    setAutoFillBackground(true);
    textLayer_ = QStringList(GRID_ROWS, QString(GRID_COLUMNS, u' '));
    placement_ = new Placement(this);

    // Creation order is focus order.
    for (std::size_t i = 0; i < LAYOUT.size(); ++i)
        build(members_[i], LAYOUT[i]);

    HintTargets hint;
    KeyTargets keys;
    keys.window = this;
    for (std::size_t i = 0; i < OPERATION_BUTTONS.size(); ++i) {
        GameButton* button = find(OPERATION_BUTTONS[i])->button;
        keys.operationButtons[i] = button;
        hint.operationButtons[i] = button;
    }
    hint.say = [this](const QString& sentence) { screenReader_->tell(sentence); };
    hint_ = new Hint(std::move(hint), this);
    keys.openMenu = [this](QWidget* focused) { menus_->openFor(focused); };
    keys.interrupt = [this] { interrupted_ = true; };
    keys.giveHint = [this] { hint_->give(); };
    keys.countBox = find(control::COUNT_BOX)->widget;
    keys.undo = [this] { askUndo(); };
    keys.redo = [this] { askRedo(); };
    keys.tellStatus = [this] { tellStatus(); };
    keys.holdSpeech = [this] { screenReader_->holdBack(); };
    keys.releaseSpeech = [this] { letSpeechGo(); };
    keys_ = new Keys(std::move(keys), this);
    for (const Member& member : members_)
        if (!member.label) keys_->watch(member.widget);
    screenReader_ = new ScreenReader(this, find(control::COUNT_BOX)->widget);
    menus_ = new Menus({this, find(control::COUNT_BOX)->edit, &surface_, &textLayer_, hint_,
                        [this](QWidget* hadFocus) { keys_->focusAfterBox(hadFocus); },
                        [this] { tellStatus(); }, [this] { askUndo(); }, [this] { askRedo(); }},
                       this);
    // Set once the controls are made, which changes none of their fonts (each
    // names its own face and size). The edit box lays its text out as it is
    // made, in the font it inherits; inheriting this face would load one more
    // face before the window could show, and nothing drawn ever uses it.
    setFont(layoutFont(WINDOW_FACE, WINDOW_FONT_PIXELS));
}

MAINFORM::~MAINFORM() = default;

void MAINFORM::tellStatus() {
    if (game_) screenReader_->tell(statusSentence(*game_));
}

// The held key's moves are all made once the queue is empty; until then the
// game is busy with them and looks at no event of the window's.
void MAINFORM::letSpeechGo() {
    if (EVENT_QUEUE.empty())
        screenReader_->letGo();
    else
        QTimer::singleShot(0, this, [this] { letSpeechGo(); });
}

void MAINFORM::connectGame(Game& game) {
    game_ = &game;
    menus_->connectGame(game);
    hint_->connectGame(game);
}

std::unique_ptr<MAINFORM> MAINFORM::open() {
    std::unique_ptr<MAINFORM> form;
    try {
        form = std::make_unique<MAINFORM>();
    } catch (const std::bad_alloc&) {
        throw WindowNotOpened(WindowNotOpened::Reason::NotEnoughMemory);
    } catch (const Cp932Unavailable&) {
        throw WindowNotOpened(WindowNotOpened::Reason::CannotOpen);
    }
    form->show();
    // The surface's megabyte is made once the window is on its way to the
    // screen, at the window's own scale, and before the first paint shows it.
    // Without it the window has failed to open.
    try {
        form->surface_.setDevicePixelRatio(form->devicePixelRatioF());
        form->surface_.make();
    } catch (const std::bad_alloc&) {
        throw WindowNotOpened(WindowNotOpened::Reason::SystemTrouble);
    }
    // A window manager activates a new window; without one (a kiosk, a bare X
    // session) nobody does, and Tab and Ctrl+C would do nothing until the
    // player clicked. Qt asks the manager, or sets the X input focus itself.
    form->activateWindow();
    // Painted before the start-up steps run; a close made now is honoured by
    // the first wait.
    QCoreApplication::processEvents();
    return form;
}

void MAINFORM::build(Member& member, const ControlSpec& spec) {
    member.spec = &spec;
    QWidget* widget = nullptr;
    switch (spec.kind) {
    case ControlKind::Label:
    case ControlKind::Ruler: {
        auto* label = spec.kind == ControlKind::Ruler ? new RulerLabel(this) : new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setWordWrap(spec.wrap);
        label->setAlignment(spec.alignment);
        member.label = label;
        widget = label;
        break;
    }
    case ControlKind::Button: {
        auto* button = new GameButton(this);
        button->setAutoDefault(false);
        button->setDefault(false);
        // A right click on a button opens no menu, not even the window's; the
        // Menu key and Shift+F10 open the window's (Keys).
        button->setContextMenuPolicy(Qt::PreventContextMenu);
        member.button = button;
        widget = button;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new DigitEdit(this);
        edit->setAlignment(spec.alignment);
        member.edit = edit;
        widget = edit;
        break;
    }
    }
    member.widget = widget;
    widget->setObjectName(
        QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
    // Screen readers read a control's text as its name, and this as what it is for.
    widget->setAccessibleDescription(QString::fromUtf8(spec.description));
    setColours(widget, spec);
    widget->setFont(layoutFont(spec.face, fontPixelHeight(spec.points, screen())));
    widget->setGeometry(spec.x, spec.y, spec.width, spec.height);
    if (member.edit) member.shownBytes = 2 * static_cast<std::size_t>(member.edit->maxLength());
    if (member.button) member.shownBytes = lineBytes(spec);
    setText(spec.name, cp932Text(QString::fromUtf8(spec.text)));

    // Signals only queue; the handlers run in WAIT_EVENT.
    if (member.button) {
        const Handler handler = handlerOf(spec.name);
        connect(member.button, &QPushButton::clicked, this, [this, handler] { enqueue(handler); });
    }
    if (member.edit) {
        const Handler handler = handlerOf(spec.name);
        connect(member.edit, &QLineEdit::textChanged, this,
                [this, &member, handler](const QString& text) {
                    if (!settingEdit_) member.text = cp932Text(text);
                    enqueue(handler);
                });
    }
}

std::size_t MAINFORM::visibleBytes(Member& member) {
    if (member.shownBytes) return member.shownBytes;
    // A label's bound measures its face, which loads the face as painting it
    // would. A text that one line could hold needs no bound, so the label is
    // measured only for a longer one: none of those the window opens with.
    if (member.text.size() <= lineBytes(*member.spec)) return lineBytes(*member.spec);
    member.shownBytes = labelBytes(*member.spec, member.widget->font());
    return member.shownBytes;
}

MAINFORM::Member* MAINFORM::find(std::string_view name) {
    for (Member& member : members_)
        if (member.spec && sameName(member.spec->name, name)) return &member;
    return nullptr;
}

const MAINFORM::Member* MAINFORM::find(std::string_view name) const {
    return const_cast<MAINFORM*>(this)->find(name);
}

void MAINFORM::setText(std::string_view name, const Text& text) {
    Member* member = find(name);
    if (!member) throw UnknownControl(std::string(name));
    member->text = text;
    display(*member);
}

const Text& MAINFORM::text(std::string_view name) const {
    const Member* member = find(name);
    if (!member) throw UnknownControl(std::string(name));
    return member->text;
}

void MAINFORM::display(Member& member) {
    const std::string_view bytes(member.text);
    QString shown = displayText(bytes.substr(0, cp932Prefix(bytes, visibleBytes(member))));
    // ROW_TEXT ends in a carriage return. Qt draws one as a blank, and after the
    // row's last blank that shows nothing; but a screen reader would speak it,
    // so a label is handed the blank it looks like. Read back, the control
    // still gives the carriage return.
    if (member.label) {
        member.label->setText(shown.replace(u'\r', u' '));
        // A screen reader's flat review reads a label by its name: the rows,
        // the count, the operations and the answer get one that it reads
        // digit by digit, and that says an empty one is empty.
        const QString spoken = accessibleTextOf(member.spec->name, member.label->text());
        if (!spoken.isEmpty()) member.label->setAccessibleName(spoken);
    }
    if (member.button) member.button->setText(shown);
    if (member.edit) {
        // The program's own setting raises the change event like typing does,
        // but keeps the exact bytes it set for reading back.
        settingEdit_ = true;
        member.edit->setProgramsText(shown);
        settingEdit_ = false;
    }
}

void MAINFORM::beep() {
    // Qt's Wayland plugin has no bell: beep() sends nothing there. The move
    // counter flashes instead, a visual bell, so that a solved row is still
    // announced beyond its text.
    if (onWayland())
        visualBell();
    else
        QApplication::beep();
}

void MAINFORM::visualBell() {
    constexpr int FLASH_MS = 200;
    const Member& counter = *find(control::MOVE_COUNTER);
    // The layout's colours swapped, however many flashes overlap; then the
    // layout's colours again.
    QPalette flashed = counter.widget->palette();
    flashed.setColor(QPalette::WindowText, QColor::fromRgb(counter.spec->background));
    flashed.setColor(QPalette::Window, QColor::fromRgb(counter.spec->textColour));
    counter.widget->setPalette(flashed);
    QTimer::singleShot(FLASH_MS, counter.widget, [widget = counter.widget, spec = counter.spec] {
        setColours(widget, *spec);
    });
}

void MAINFORM::keepResponsive() {
    QCoreApplication::processEvents();
    endIfAsked();
}

void MAINFORM::WAIT_EVENT() {
    endIfAsked();
    while (EVENT_QUEUE.empty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        endIfAsked();
    }
    const Handler handler = EVENT_QUEUE.pop();
    (this->*handler)();
}

void MAINFORM::DRAW_DIAGRAM() {
    // The window's drawing colour, black.
    for (const QLine& line : diagramLines())
        surface_.drawLine(line, QColor(0, 0, 0));
    repaint(); // onto the screen at once, not at the next paint
}

void MAINFORM::enqueue(Handler handler) {
    // A full queue drops the event without notice.
    EVENT_QUEUE.push(handler);
}

void MAINFORM::endIfAsked() const {
    if (closed_) throw GameEnded(GameEnded::Reason::Closed);
    if (interrupted_) throw GameEnded(GameEnded::Reason::Interrupted);
}

Game& MAINFORM::game() {
    if (!game_) throw std::logic_error("MAINFORM has no game connected");
    return *game_;
}

void MAINFORM::BUTTON1_ON() {
    game().OP_F1();
    game().setEventCode(Event::OperationF1);
}
void MAINFORM::BUTTON2_ON() {
    game().OP_F2();
    game().setEventCode(Event::OperationF2);
}
void MAINFORM::BUTTON3_ON() {
    game().OP_F3();
    game().setEventCode(Event::OperationF3);
}
void MAINFORM::BUTTON4_ON() {
    game().OP_F4();
    game().setEventCode(Event::OperationF4);
}
void MAINFORM::BUTTON5_ON() {
    game().OP_F5();
    game().setEventCode(Event::OperationF5);
}
void MAINFORM::BUTTON6_ON() {
    game().setEventCode(Event::NewProblemAsked);
}
void MAINFORM::BUTTON7_ON() {
    game().setEventCode(Event::AnswerAsked);
}
void MAINFORM::BUTTON8_ON() {
    game().setEventCode(Event::RetryAsked);
}
void MAINFORM::EDIT1_CHANGE() {
    game().setEventCode(Event::CountEdited);
}

void MAINFORM::askUndo() {
    enqueue(&MAINFORM::undoAsked);
}
void MAINFORM::askRedo() {
    enqueue(&MAINFORM::redoAsked);
}
void MAINFORM::undoAsked() {
    game().setEventCode(Event::UndoAsked);
}
void MAINFORM::redoAsked() {
    game().setEventCode(Event::RedoAsked);
}

void MAINFORM::closeEvent(QCloseEvent* event) {
    // Never refused: the close ends the game once Qt has returned to us.
    closed_ = true;
    event->accept();
}

void MAINFORM::paintEvent(QPaintEvent*) {
    // A window moved to a screen of another scale gets its bitmap made anew
    // there, lines and all; the painter clips to what needs repainting.
    surface_.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), surface_.image());
}

} // namespace torvelo
