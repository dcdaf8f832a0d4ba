#include "app/identity.h"

#include "built_in_icon.h" // written by the build: BUILT_IN_ICON

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace torvelo {

namespace {

// The game's icon as built into the program. The sizes that Qt hands the X
// window manager on an unscaled desktop (16, 32, 64 and 128 pixels) are pixels
// drawn from the SVG at build time, handed over as they are; any other size,
// which a scaled desktop asks for, is drawn from the SVG when it is asked for.
// Without a list of sizes Qt asks for those it asks of the SVG itself.
class BuiltInIconEngine final : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        for (const IconPixels& image : BUILT_IN_ICON)
            if (size == QSize(image.size, image.size))
                return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels),
                                                 image.size, image.size,
                                                 QImage::Format_ARGB32_Premultiplied));
        if (svg_.isNull()) svg_ = QIcon(QStringLiteral(":/icons/org.torvelo.Torvelo.svg"));
        return svg_.pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new BuiltInIconEngine(*this); }

  private:
    QIcon svg_;
};

} // namespace

void identifyTheGame() {
    // WM_CLASS is this name twice; the desktop entry's StartupWMClass says the
    // same, so the shell can match the window to its entry.
    QCoreApplication::setApplicationName(QStringLiteral("torvelo"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DESKTOP_ENTRY));
    QApplication::setWindowIcon(QIcon(new BuiltInIconEngine));
}

void useThemedIcon() {
    const QString name = QString::fromLatin1(DESKTOP_ENTRY);
    if (QIcon::hasThemeIcon(name)) QApplication::setWindowIcon(QIcon::fromTheme(name));
}

} // namespace torvelo
