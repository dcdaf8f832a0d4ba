// The kinds of control that behave differently from Qt's defaults.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace torvelo {

// A push button that Enter presses as Space does (shown down while held,
// clicked on release), and that leaves the arrow keys alone: the focus moves
// only with Tab and Shift+Tab. It can be lit, as 次の一手 lights the button to
// press next.
class GameButton final : public QPushButton {
    Q_OBJECT
  public:
    explicit GameButton(QWidget* parent) : QPushButton(parent) {}

    // Lit, the button is drawn by the game rather than the style, the same on
    // every theme: black on yellow inside a thick black frame, with a pointer
    // at its left; so that it stands out by its shape as well as its colour.
    void setLit(bool lit);
    bool isLit() const { return lit_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool lit_ = false;
};

// The edit box: from the keyboard, digits only; pasted text goes in as it is,
// but for its full-width digits and ideographic spaces, which become plain
// digits and blanks; text the program sets goes in as it is. It takes no input
// method, so a Japanese player's digits arrive as they are typed even with the
// input method on. Drawn with a thin one-pixel border.
class DigitEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit DigitEdit(QWidget* parent);

    // The program's own text, shown exactly as set.
    void setProgramsText(const QString& text);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool settingText_ = false;
};

// The cell ruler: a label whose k-th word stands centred over cell k's column
// of the diagram, whatever the face's widths. Its text, its accessible name
// and everything else about it are a plain label's.
class RulerLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit RulerLabel(QWidget* parent) : QLabel(parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvelo
