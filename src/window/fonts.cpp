#include "window/fonts.h"

#include <QScreen>
#include <cmath>

namespace torvelo {

namespace {

struct FaceMapping {
    const char* face;
    const char* installed;
};

// IPAGothic is fixed-pitch like ＭＳ ゴシック and FixedSys, IPAPGothic
// proportional like ＭＳ Ｐゴシック and ＤＨＰ平成ゴシックW5. Without a
// mapping fontconfig falls back to a Latin face with no Japanese glyphs.
constexpr FaceMapping FACE_MAPPINGS[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"FixedSys", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＤＨＰ平成ゴシックW5", "IPAPGothic"},
};

constexpr double POINTS_PER_INCH = 72.0;
constexpr double UNSCALED_DOTS_PER_INCH = 96.0;

} // namespace

int fontPixelHeight(double points, double logicalDotsPerInch) {
    return static_cast<int>(std::lround(points / POINTS_PER_INCH * logicalDotsPerInch));
}

// The layout's boxes are in logical pixels, so the captions must be too: the
// logical resolution is what the desktop was drawn for (96 unless the user
// scales text alone), while a monitor's physical size says nothing about the
// boxes. Where the desktop scales, Qt scales geometry and these pixel sizes
// together by the device pixel ratio.
int fontPixelHeight(double points, const QScreen* screen) {
    return fontPixelHeight(points, screen ? screen->logicalDotsPerInchY() : UNSCALED_DOTS_PER_INCH);
}

// Qt looks for a face itself before it tries the face's substitutes, so a
// system that has the face keeps it. Asking whether it has the face instead
// would read the list of every installed font before the window could show.
void mapMissingFaces() {
    for (const FaceMapping& mapping : FACE_MAPPINGS) {
        const QString face = QString::fromUtf8(mapping.face);
        const QString installed = QString::fromUtf8(mapping.installed);
        if (!QFont::substitutes(face).contains(installed, Qt::CaseInsensitive))
            QFont::insertSubstitution(face, installed);
    }
}

QFont layoutFont(const char* face, int pixelHeight) {
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace torvelo
