// The window's persistent drawing surface: a bitmap of the client area that
// keeps every line drawn on it and from which the client area is repainted.
// The bitmap is made when it is first needed, not with the surface: a window
// is on the screen sooner without a megabyte to fill before it.
#pragma once

#include <QColor>
#include <QImage>
#include <QLine>
#include <QSize>
#include <vector>

namespace torvelo {

class Surface {
  public:
    // A surface of that many logical pixels, filled with the background, at
    // the given device pixel ratio; its bitmap is not made yet.
    Surface(QSize size, QColor background, qreal devicePixelRatio);

    // Makes the bitmap now, if it is not made yet. This and every member
    // below that needs the bitmap throw std::bad_alloc when it cannot be made.
    void make() const;

    // Sets every pixel of a horizontal or vertical line, both end points
    // included, in logical pixels, and keeps the line for a later ratio. A line
    // of any other slope is refused with std::invalid_argument.
    void drawLine(const QLine& line, QColor colour);

    // Makes the bitmap anew at another device pixel ratio, with everything
    // drawn so far; nothing happens when the ratio is the one it has.
    void setDevicePixelRatio(qreal devicePixelRatio);

    // The bitmap, at the device pixel ratio it carries.
    const QImage& image() const;

    // The same drawing at another device pixel ratio; at 1, one pixel per
    // logical pixel.
    QImage imageAt(qreal devicePixelRatio) const;

  private:
    struct Stroke {
        QLine line;
        QColor colour;
    };

    static void paint(QImage& image, const Stroke& stroke);
    // The background and every stroke, at that ratio.
    QImage render(qreal devicePixelRatio) const;

    QSize size_;
    QColor background_;
    qreal devicePixelRatio_;
    std::vector<Stroke> strokes_;
    mutable QImage image_; // null until made
};

} // namespace torvelo
