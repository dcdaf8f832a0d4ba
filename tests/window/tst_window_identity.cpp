// The game's icon: the one built into the program, and the icon theme's where
// the desktop has the game's icon installed.
#include "app/identity.h"
#include "app/main_program.h"
#include "window/mainform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace torvelo;

namespace {

const QString SVG = QStringLiteral(":/icons/org.torvelo.Torvelo.svg");

QImage drawn(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// An icon theme in `dir` as the game's package installs into hicolor: the
// game's SVG among the scalable application icons, or no icon of the game.
void makeTheme(const QTemporaryDir& dir, bool withTheGamesIcon) {
    const QString theme = dir.filePath(QStringLiteral("hicolor"));
    QVERIFY(QDir().mkpath(theme + "/scalable/apps"));
    QFile index(theme + "/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                "[scalable/apps]\nSize=128\nMinSize=1\nMaxSize=512\nType=Scalable\n");
    index.close();
    if (withTheGamesIcon)
        QVERIFY(QFile::copy(SVG, theme + "/scalable/apps/" + DESKTOP_ENTRY + ".svg"));
}

} // namespace

class TestWindowIdentity : public QObject {
    Q_OBJECT
  private slots:
    void builtInIconIsTheSvg_data();
    void builtInIconIsTheSvg();
    void themedIconWhereInstalled_data();
    void themedIconWhereInstalled();
    void windowCarriesTheIconWhereTheThemeHasNone();
};

void TestWindowIdentity::builtInIconIsTheSvg_data() {
    QTest::addColumn<int>("size");
    // What Qt asks for on an unscaled desktop: pixels drawn at build time.
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
    // What a scaled desktop asks for besides: drawn from the SVG.
    QTest::newRow("24, at 1.5") << 24;
    QTest::newRow("256, at 2") << 256;
}

// Every size of the built-in icon is the SVG as Qt's SVG engine draws it.
void TestWindowIdentity::builtInIconIsTheSvg() {
    QFETCH(int, size);
    identifyTheGame();
    const QImage icon = drawn(QApplication::windowIcon(), size);
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(icon, drawn(QIcon(SVG), size));
}

void TestWindowIdentity::themedIconWhereInstalled_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("not installed") << false;
}

// The game's window, as its opener gives it, carries the theme's icon where
// the theme has it; else the built-in icon stays.
void TestWindowIdentity::themedIconWhereInstalled() {
    QFETCH(bool, installed);
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    makeTheme(icons, installed);
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    identifyTheGame();
    const QImage builtIn = drawn(QApplication::windowIcon(), 32);
    const std::unique_ptr<MAINFORM> form = openGameWindow();
    const QIcon icon = form->windowIcon();
    QCOMPARE(icon.name(), installed ? QString::fromLatin1(DESKTOP_ENTRY) : QString());
    QCOMPARE(drawn(icon, 32), builtIn); // the same picture either way
}

// Run from the build tree, or on a desktop without the installed icon, the
// window still carries the game's icon, at each size a desktop asks for.
void TestWindowIdentity::windowCarriesTheIconWhereTheThemeHasNone() {
    QIcon::setThemeSearchPaths({});
    identifyTheGame();
    MAINFORM form;
    const QIcon icon = form.windowIcon();
    QVERIFY(!icon.isNull());
    for (int side : {16, 32, 64, 128})
        QCOMPARE(icon.pixmap(side).size(), QSize(side, side));
}

QTEST_MAIN(TestWindowIdentity)
#include "tst_window_identity.moc"
