// Run by the build: draws the game's SVG icon at the sizes a window manager
// is handed (16, 32, 64 and 128 pixels) and writes them as a C++ header of
// pixel arrays, so that the game shows its built-in icon without loading Qt's
// SVG support or decoding an image while its window opens.
//
// Usage: icon_pixels ICON.svg OUTPUT.h    (with QT_QPA_PLATFORM=offscreen)
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int SIZES[] = {16, 32, 64, 128};

int fail(const QString& why) {
    std::fprintf(stderr, "icon_pixels: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) return fail(QStringLiteral("usage: icon_pixels ICON.svg OUTPUT.h"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    if (!QFile::exists(source)) return fail(source + QStringLiteral(" does not exist"));
    // Drawn as Qt draws the SVG for a window at run time: by its icon engine,
    // at one pixel per pixel whatever the scale of the desktop building it.
    const QIcon icon(source);

    QString text;
    QTextStream out(&text);
    out << "// Written by the build (tools/icon_pixels.cpp) from the game's SVG icon.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace torvelo {\n\n"
           "// One size of the icon: size x size pixels, row by row, each pixel\n"
           "// 0xAARRGGBB with its colour premultiplied by its alpha (QImage's\n"
           "// Format_ARGB32_Premultiplied).\n"
           "struct IconPixels {\n    int size;\n    const std::uint32_t* pixels;\n};\n\n";
    for (const int size : SIZES) {
        const QImage image = icon.pixmap(QSize(size, size), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Without Qt's SVG icon engine the icon draws nothing.
        if (image.size() != QSize(size, size))
            return fail(QStringLiteral("cannot draw %1 at %2 pixels (is Qt's SVG support "
                                       "installed?)")
                            .arg(source)
                            .arg(size));
        bool drawn = false;
        out << "inline constexpr std::uint32_t ICON_" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                out << (x % 8 ? " " : "\n    ") << "0x"
                    << QString::number(row[x], 16).rightJustified(8, u'0') << ',';
                drawn = drawn || row[x] != 0;
            }
        }
        out << "\n};\n\n";
        if (!drawn)
            return fail(QStringLiteral("%1 draws nothing at %2 pixels").arg(source).arg(size));
    }
    out << "inline constexpr IconPixels BUILT_IN_ICON[] = {\n";
    for (const int size : SIZES)
        out << "    {" << size << ", ICON_" << size << "},\n";
    out << "};\n\n} // namespace torvelo\n";
    out.flush();

    QFile header(QString::fromLocal8Bit(argv[2]));
    if (!header.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        header.write(text.toUtf8()) < 0 || !header.flush())
        return fail(QStringLiteral("cannot write ") + header.fileName());
    return 0;
}
