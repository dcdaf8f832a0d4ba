#include "window/widgets.h"

#include "window/full_width.h"
#include "window/layout.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>
#include <optional>

namespace torvelo {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The digit a typed character stands for: 0 to 9 as they are, and the
// full-width ０ to ９ that a Japanese input method (or an on-screen keyboard)
// commits for them; nothing for any other character.
std::optional<QChar> typedDigit(QChar c) {
    const QChar plain = plainCharacter(c);
    if (plain >= u'0' && plain <= u'9') return plain;
    return std::nullopt;
}

// The digits of a typed text, full-width ones as their plain digits, and
// whether every character of it was one.
struct TypedDigits {
    QString digits;
    bool onlyDigits = true;
};

TypedDigits typedDigits(const QString& text) {
    TypedDigits typed;
    for (QChar c : text) {
        if (const auto digit = typedDigit(c))
            typed.digits += *digit;
        else
            typed.onlyDigits = false;
    }
    return typed;
}

// Whether QLineEdit would insert this key's text: the same test Qt applies
// (printable or formatting characters, not with Ctrl or Ctrl+Shift held), so
// that editing keys and shortcuts such as paste and undo keep working.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate();
}

// A key event like the given one, but for Space.
QKeyEvent asSpace(const QKeyEvent* event) {
    return QKeyEvent(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "),
                     event->isAutoRepeat(), static_cast<quint16>(event->count()));
}

// Hands the key to `handle`, Enter as Space, and takes back whether it was
// accepted.
template <typename Handle>
void enterAsSpace(QKeyEvent* event, Handle handle) {
    if (!isEnter(event->key())) {
        handle(event);
        return;
    }
    QKeyEvent space = asSpace(event);
    handle(&space);
    event->setAccepted(space.isAccepted());
}

constexpr int EDIT_BORDER = 1;
constexpr int EDIT_PADDING = 1;

// What enters the box by any way but a key (a paste, a drop, the selection's
// middle click): the full-width digits and the ideographic space that Japanese
// text carries become the plain digits and the blank, so that the box shows
// what the count will be read as; everything else goes in as it is. It never
// refuses anything, and leaves a text the program sets as it is.
class PlainDigits final : public QValidator {
    Q_OBJECT
  public:
    PlainDigits(QObject* parent, const bool& programsText)
        : QValidator(parent), programsText_(programsText) {}

    State validate(QString& input, int&) const override {
        if (programsText_) return Acceptable;
        for (QChar& c : input)
            c = plainCharacter(c);
        return Acceptable;
    }

  private:
    const bool& programsText_;
};

} // namespace

void GameButton::keyPressEvent(QKeyEvent* event) {
    if (isArrow(event->key())) {
        event->ignore();
        return;
    }
    enterAsSpace(event, [this](QKeyEvent* key) { QPushButton::keyPressEvent(key); });
}

void GameButton::keyReleaseEvent(QKeyEvent* event) {
    enterAsSpace(event, [this](QKeyEvent* key) { QPushButton::keyReleaseEvent(key); });
}

void GameButton::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

void GameButton::paintEvent(QPaintEvent* event) {
    if (!lit_) {
        QPushButton::paintEvent(event);
        return;
    }
    constexpr int FRAME = 3;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0));
    const QRect inside = rect().adjusted(FRAME, FRAME, -FRAME, -FRAME);
    // The frame, as four bars: a pen's width would spread half outside.
    painter.drawRect(0, 0, width(), FRAME);
    painter.drawRect(0, height() - FRAME, width(), FRAME);
    painter.drawRect(0, 0, FRAME, height());
    painter.drawRect(width() - FRAME, 0, FRAME, height());
    // A triangle pointing at the caption, in the left part the caption leaves
    // free.
    const qreal h = inside.height() * 0.6;
    const QPointF tip(inside.left() + 2 + h * 0.8, inside.center().y() + 0.5);
    const QPointF pointer[] = {
        {inside.left() + 2.0, tip.y() - h / 2}, tip, {inside.left() + 2.0, tip.y() + h / 2}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPolygon(pointer, 3);
    painter.setPen(QColor(0, 0, 0));
    painter.setFont(font());
    painter.drawText(inside, Qt::AlignCenter, text());
}

DigitEdit::DigitEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFrame(false);
    setAutoFillBackground(true);
    const int margin = EDIT_BORDER + EDIT_PADDING;
    setTextMargins(margin, EDIT_BORDER, margin, EDIT_BORDER);
    setValidator(new PlainDigits(this, settingText_));
}

void DigitEdit::setProgramsText(const QString& text) {
    settingText_ = true;
    setText(text);
    settingText_ = false;
}

QVariant DigitEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Asked by the platform whenever the box takes the focus: with no input
    // method, keys come straight here and nothing is composed, so a digit is
    // typed at once and F1 to F5 act at once. The widget attribute alone is
    // not enough: QLineEdit sets it again, and the query is what is asked.
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void DigitEdit::keyPressEvent(QKeyEvent* event) {
    if (!typesText(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const TypedDigits typed = typedDigits(event->text());
    if (!typed.onlyDigits) {
        event->accept(); // refused, and not passed on to the window
        return;
    }
    if (typed.digits == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // An input method may send what it commits as key events, full-width
    // digits included (X11's XIM does).
    QKeyEvent plain(event->type(), event->key(), event->modifiers(), typed.digits,
                    event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

// Where text is composed here all the same (an on-screen keyboard, a platform
// that ignores the box's wish), only its digits go in, full-width ones as
// plain digits.
void DigitEdit::inputMethodEvent(QInputMethodEvent* event) {
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(typedDigits(event->commitString()).digits, event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void DigitEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 0), EDIT_BORDER));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Centring the label's text as a whole puts the digits wherever the face's
// advances and blanks happen to fall (the full-width first digit alone is
// twice as wide as the others), so the ruler would number the wrong brackets.
// Each word's ink is centred on its column instead; the text stays as it is.
void RulerLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font(), this);
    const QStringList words = text().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF ink = metrics.tightBoundingRect(words[i]);
        // The column is a pixel; its centre is half a pixel in.
        const qreal centre = cellColumn(static_cast<int>(i) + 1) - x() + 0.5;
        painter.drawText(QPointF(centre - ink.center().x(), metrics.ascent()), words[i]);
    }
}

} // namespace torvelo

#include "widgets.moc"
