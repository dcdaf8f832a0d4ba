// MAIN from the window opening to the exit status, with a window opener of
// the test's choosing: every way the game ends, its box and its status.
#include "../support/window_probe.h"
#include "app/main_program.h"
#include "window/mainform.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <execinfo.h>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

// AddressSanitizer's allocator stands in for the C library's, whose
// allocations a test below refuses.
#if defined(__SANITIZE_ADDRESS__)
#define TORVELO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVELO_ADDRESS_SANITIZER 1
#endif
#endif

using namespace torvelo;

// Memory running out while the window is built. Once armed, the first
// allocation asked for by code of this executable is refused. The game's own
// code is linked into it and Qt's is not, so the failure arises in the game's
// own frames (MAINFORM::open() allocating the window) and never unwinds
// through Qt's.
extern "C" const char __executable_start[];
extern "C" const char etext[];

namespace {

std::atomic<bool> refuseOwnAllocation{false};

bool inThisExecutable(const void* code) {
    const auto at = reinterpret_cast<std::uintptr_t>(code);
    return at >= reinterpret_cast<std::uintptr_t>(__executable_start) &&
           at < reinterpret_cast<std::uintptr_t>(etext);
}

void* allocate(std::size_t size, void* caller) {
    if (refuseOwnAllocation.load(std::memory_order_relaxed) && inThisExecutable(caller) &&
        refuseOwnAllocation.exchange(false))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

} // namespace

// The nothrow forms reach these through the C++ library's own definitions.
__attribute__((noinline)) void* operator new(std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

// No memory for the drawing surface's bitmap. QImage takes a bitmap's pixels
// from malloc: once armed, the first request for a megabyte or more that the
// game's own code makes through Qt (the surface's bitmap, and not the bitmap
// Qt keeps for painting the window) is refused; the C library's malloc serves
// everything else.
#ifndef TORVELO_ADDRESS_SANITIZER
namespace {

std::atomic<bool> refuseOwnBitmap{false};

// Whether the call stack, past this allocator's own frames, passes from Qt's
// code into the game's within a few frames.
bool bitmapOfTheGame() {
    constexpr int QT_FRAMES = 8;
    void* frames[QT_FRAMES];
    const int depth = backtrace(frames, QT_FRAMES);
    int frame = 0;
    while (frame < depth && inThisExecutable(frames[frame]))
        ++frame;
    for (; frame < depth; ++frame)
        if (inThisExecutable(frames[frame])) return true;
    return false;
}

} // namespace

extern "C" void* __libc_malloc(std::size_t size) noexcept;

extern "C" void* malloc(std::size_t size) noexcept {
    constexpr std::size_t BITMAP = std::size_t(1) << 20;
    if (size >= BITMAP && refuseOwnBitmap.load(std::memory_order_relaxed) && bitmapOfTheGame() &&
        refuseOwnBitmap.exchange(false))
        return nullptr;
    return __libc_malloc(size);
}
#endif

namespace {

using Act = std::function<void(MAINFORM&)>;

// Every ending comes within a moment; a missing one would leave MAIN waiting
// for the next event for ever.
constexpr int LONGEST_RUN_MS = 10000;

// Runs MAIN with a window that, once the game is waiting, gets `act`; any box
// the game then shows is read and dismissed with a key, as a player would.
// Nothing of the test wakes the game's wait until a box is shown, so a close
// that the game fails to notice leaves it waiting, and the watchdog says so.
struct Run : QObject {
    int status = -1;
    QString box; // the texts of the box shown, if any

    Run(const WindowOpener& opener) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            qFatal("MAIN has not ended %d s after it started: the game missed its ending and "
                   "still waits",
                   LONGEST_RUN_MS / 1000);
        });
        watchdog.start(LONGEST_RUN_MS);
        QApplication::instance()->installEventFilter(this);
        status = MAIN(opener);
        QApplication::instance()->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* shown = qobject_cast<QMessageBox*>(watched);
        if (shown && event->type() == QEvent::Show)
            QTimer::singleShot(0, shown, [this, shown] {
                for (QLabel* label : shown->findChildren<QLabel*>())
                    box += label->text() + "\n";
                QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_A);
            });
        return false;
    }
};

// The real window, acted upon once the first problem is on it.
WindowOpener realWindow(Act act) {
    return [act] {
        std::unique_ptr<MAINFORM> form = MAINFORM::open();
        QTimer::singleShot(50, form.get(), [form = form.get(), act] { act(*form); });
        return form;
    };
}

// The real window, acted upon as soon as it is open, and all that the act
// brings handled: a close made while the window opens, before MAIN's
// start-up, that leaves nothing behind to wake the game's wait.
WindowOpener realWindowAtOnce(Act act) {
    return [act] {
        std::unique_ptr<MAINFORM> form = MAINFORM::open();
        act(*form);
        QCoreApplication::processEvents();
        return form;
    };
}

// The real window, opened when memory has run out.
std::unique_ptr<MAINFORM> windowWithoutMemory() {
    struct Disarm {
        ~Disarm() { refuseOwnAllocation = false; }
    } disarm;
    refuseOwnAllocation = true;
    return MAINFORM::open();
}

// The real window, opened when its drawing surface's bitmap cannot be had.
std::unique_ptr<MAINFORM> windowWithoutSurface() {
#ifdef TORVELO_ADDRESS_SANITIZER
    return MAINFORM::open();
#else
    struct Disarm {
        ~Disarm() { refuseOwnBitmap = false; }
    } disarm;
    void* warm[1];
    backtrace(warm, 1); // loads the unwinder now, not inside malloc
    refuseOwnBitmap = true;
    return MAINFORM::open();
#endif
}

// The game's own opener (the session watched, the window, the theme's icon),
// its window acted upon once the first problem is on it.
WindowOpener gameWindow(Act act) {
    return [act] {
        std::unique_ptr<MAINFORM> form = openGameWindow();
        QTimer::singleShot(50, form.get(), [form = form.get(), act] { act(*form); });
        return form;
    };
}

// The game's own opener on a system whose file descriptors are all taken.
std::unique_ptr<MAINFORM> gameWindowWithoutDescriptors() {
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    // The lowest free descriptor becomes the limit: no new one can be opened.
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit none = before;
    none.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &none);
    struct Restore {
        rlimit limit;
        ~Restore() { setrlimit(RLIMIT_NOFILE, &limit); }
    } restore{before};
    return openGameWindow();
}

const char* const NO_MEMORY_FOR_THE_SURFACE = "no memory for the drawing surface";

WindowOpener failingWindow(WindowNotOpened::Reason reason) {
    return [reason]() -> std::unique_ptr<MAINFORM> { throw WindowNotOpened(reason); };
}

} // namespace

class TestWindowMain : public QObject {
    Q_OBJECT
  private slots:
    void endings_data();
    void endings();
    void tellsTheScreenReader();
};

void TestWindowMain::endings_data() {
    QTest::addColumn<WindowOpener>("opener");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("status");
    QTest::newRow("closed") << realWindow([](MAINFORM& form) { form.close(); }) << QString() << 0;
    QTest::newRow("interrupted") << realWindow([](MAINFORM& form) {
        form.setFocus();
        QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    }) << "中断しました" << 0;
    QTest::newRow("closed while the window opens")
        << realWindowAtOnce([](MAINFORM& form) { form.close(); }) << QString() << 0;
    QTest::newRow("a count beyond single precision") << realWindow([](MAINFORM& form) {
        qobject_cast<QLineEdit*>(testing::widget(form, "EDIT1"))->setText(QString(40, u'9'));
    }) << "[6]" << 1;
    QTest::newRow("the window cannot be opened")
        << failingWindow(WindowNotOpened::Reason::CannotOpen) << "ウィンドウをオープンできません"
        << 1;
    QTest::newRow("no memory for the window")
        << failingWindow(WindowNotOpened::Reason::NotEnoughMemory) << "メモリが足りません" << 1;
    QTest::newRow("memory runs out while the window is built")
        << WindowOpener(windowWithoutMemory) << "メモリが足りません" << 1;
    QTest::newRow("the game's window, closed")
        << gameWindow([](MAINFORM& form) { form.close(); }) << QString() << 0;
    QTest::newRow("no pipe for the session's end")
        << WindowOpener(gameWindowWithoutDescriptors) << "システムに異常があります" << 1;
    QTest::newRow("no drawing surface")
        << failingWindow(WindowNotOpened::Reason::SystemTrouble) << "システムに異常があります" << 1;
    QTest::newRow(NO_MEMORY_FOR_THE_SURFACE)
        << WindowOpener(windowWithoutSurface) << "システムに異常があります" << 1;
}

void TestWindowMain::endings() {
    QFETCH(WindowOpener, opener);
    QFETCH(QString, box);
    QFETCH(int, status);
#ifdef TORVELO_ADDRESS_SANITIZER
    if (std::string_view(QTest::currentDataTag()) == NO_MEMORY_FOR_THE_SURFACE)
        QSKIP("AddressSanitizer's allocator serves the bitmap: it cannot be refused here");
#endif
    const Run run(opener);
    QCOMPARE(run.status, status);
    if (box.isEmpty())
        QCOMPARE(run.box, QString());
    else
        QVERIFY2(run.box.contains(box), qPrintable(run.box));
}

// MAIN tells the screen reader the first problem once it shows, and each
// event once the engine has handled it: F1 and the row as the window then
// shows it, then 解答's answer of six operations.
void TestWindowMain::tellsTheScreenReader() {
    std::optional<testing::ToldSentences> sentences;
    QString row;
    const Run run([&sentences, &row] {
        std::unique_ptr<MAINFORM> form = MAINFORM::open();
        sentences.emplace(form->screenReader());
        QTimer::singleShot(50, form.get(), [form = form.get(), &row] {
            QTest::mouseClick(testing::widget(*form, "BUTTON1"), Qt::LeftButton);
            QTest::mouseClick(testing::widget(*form, "BUTTON7"), Qt::LeftButton);
            QTimer::singleShot(50, form, [form, &row] {
                row = QString::fromStdString(form->text("TEXT15")).simplified();
                form->close();
            });
        });
        return form;
    });
    QCOMPARE(run.status, 0);
    const QStringList told = sentences->take();
    QCOMPARE(told.size(), 3);
    QVERIFY2(told[0].startsWith("問題 ") && told[0].size() == 20, qPrintable(told[0]));
    QCOMPARE(told[1], "F1 " + row);
    QVERIFY2(told[2].startsWith("解答 6手 "), qPrintable(told[2]));
}

QTEST_MAIN(TestWindowMain)
#include "tst_window_main.moc"
