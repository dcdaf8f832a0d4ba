// The window's pixels as the tests expect them, written out rather than taken
// from the game's code, so that a drawing is checked against an independent
// copy: the operation diagram's lines and the pixels they set, the band they
// stand in, black and white, and the font heights of the layout's sizes.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <map>
#include <set>
#include <utility>

namespace torvelo::testing {

// The 30 lines of the operation diagram in drawing order, each from (x1, y1)
// to (x2, y2).
inline constexpr int DIAGRAM_LINE_ENDS[30][4] = {
    {180, 100, 180, 120}, {202, 100, 202, 120}, {180, 120, 202, 120}, {158, 100, 158, 135},
    {224, 100, 224, 135}, {158, 135, 224, 135}, {202, 145, 202, 165}, {224, 145, 224, 165},
    {202, 165, 224, 165}, {180, 145, 180, 180}, {246, 145, 246, 180}, {180, 180, 246, 180},
    {268, 190, 268, 210}, {290, 190, 290, 210}, {268, 210, 290, 210}, {246, 190, 246, 225},
    {312, 190, 312, 225}, {246, 225, 312, 225}, {290, 235, 290, 255}, {312, 235, 312, 255},
    {290, 255, 312, 255}, {268, 235, 268, 270}, {334, 235, 334, 270}, {268, 270, 334, 270},
    {180, 280, 180, 300}, {312, 280, 312, 300}, {180, 300, 312, 300}, {158, 280, 158, 315},
    {334, 280, 334, 315}, {158, 315, 334, 315},
};

// Every pixel the diagram sets, both end points of each line included, in
// logical pixels of the client area.
inline std::set<std::pair<int, int>> diagramPixels() {
    std::set<std::pair<int, int>> pixels;
    for (const auto& l : DIAGRAM_LINE_ENDS)
        for (int x = l[0]; x <= l[2]; ++x)
            for (int y = l[1]; y <= l[3]; ++y)
                pixels.insert({x, y});
    return pixels;
}

// The band between the buttons and the history rows, under the ruler, where
// the diagram stands and no control lies: x 121 to 373, y 99 to 340, in
// logical pixels.
inline const QRect FREE_BAND(QPoint(121, 99), QPoint(373, 340));

inline bool isBlack(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0;
}
inline bool isWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// Every pixel of the area in an image at one pixel per logical pixel is black
// exactly where a line of the diagram passes and white elsewhere; says where
// it is not, or nothing.
inline QString diagramMismatch(const QImage& image, const QRect& area) {
    const auto lines = diagramPixels();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool onLine = lines.count({x, y}) > 0;
            const QRgb pixel = image.pixel(x, y);
            if (onLine ? !isBlack(pixel) : !isWhite(pixel))
                return QString("pixel (%1, %2) is %3").arg(x).arg(y).arg(pixel & 0xFFFFFF, 6, 16);
        }
    }
    return QString();
}

// Character heights in pixels of the layout's point sizes on an unscaled
// desktop, 96 logical dots per inch: points * 96 / 72, rounded.
inline int pixelsFor(int points) {
    static const std::map<int, int> pixels = {{10, 13}, {12, 16}, {13, 17}, {14, 19}, {16, 21}};
    return pixels.at(points);
}

} // namespace torvelo::testing
