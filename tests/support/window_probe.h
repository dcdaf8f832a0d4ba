// What the window's tests read of MAINFORM beyond what a player sees: a
// control's widget, the events waiting in EVENT_QUEUE, the drawing surface,
// and every sentence a screen reader is told. The game keeps no function for
// them: a control is found as Qt finds any child, by its object name; the
// queue and the surface are read as a friend of MAINFORM's.
#pragma once

#include "window/mainform.h"
#include "window/screen_reader.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <string_view>
#include <utility>

namespace torvelo {
namespace testing {

// MAINFORM names this its friend; nothing but the functions below uses it.
struct WindowProbe {
    static std::size_t pendingEvents(const MAINFORM& form) { return form.EVENT_QUEUE.size(); }
    static const QImage& surface(const MAINFORM& form) { return form.surface_.image(); }
};

// The widget of the control of that name, written as the layout writes it
// ("BUTTON3"); a misspelt name ends the test.
inline QWidget* widget(const QWidget& form, std::string_view name) {
    const QString objectName = QString::fromLatin1(name.data(), qsizetype(name.size()));
    auto* found = form.findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly);
    if (!found) qFatal("no control %s", qPrintable(objectName));
    return found;
}

// How many events wait in EVENT_QUEUE for their handler.
inline std::size_t pendingEvents(const MAINFORM& form) {
    return WindowProbe::pendingEvents(form);
}

// The persistent bitmap from which the client area is repainted, at the
// window's device pixel ratio: 640 x 468 pixels on an unscaled desktop.
inline const QImage& surface(const MAINFORM& form) {
    return WindowProbe::surface(form);
}

// Every sentence the window tells its screen reader while this lives, in
// order. Qt 6.4 passes no accessibility update on (QAccessible::
// installUpdateHandler's handler is never called) while no assistive
// technology is active, and the offscreen platform never has one; so the
// sentences are caught from the ScreenReader's own signal.
class ToldSentences {
  public:
    explicit ToldSentences(ScreenReader& reader) {
        QObject::connect(&reader, &ScreenReader::told, &receiver_,
                         [this](const QString& sentence) { sentences_ << sentence; });
    }

    // The sentences told since the last call.
    QStringList take() { return std::exchange(sentences_, QStringList()); }

  private:
    QObject receiver_; // the connection ends with this
    QStringList sentences_;
};

} // namespace testing
} // namespace torvelo
