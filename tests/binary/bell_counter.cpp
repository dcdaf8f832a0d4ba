// Hears the X bell as the XKB extension reports it to every client that asks:
// prints "ready" once it listens, then "bell" for each bell rung on the
// display, until it is ended. The bell makes no sound on a virtual display, so
// this is how a test knows it rang. (Xlib's XKB header, since xcb's is C only.)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <cstdio>

int main() {
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    Display* display = XkbOpenDisplay(nullptr, &eventBase, &errorBase, &major, &minor, &reason);
    if (!display) {
        std::fprintf(stderr, "bell_counter: no display with XKB (reason %d)\n", reason);
        return 1;
    }
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        std::fprintf(stderr, "bell_counter: cannot listen for bell notifications\n");
        return 1;
    }
    XSync(display, False); // listening before it says so
    std::puts("ready");
    std::fflush(stdout);

    for (;;) {
        XkbEvent event;
        XNextEvent(display, &event.core);
        if (event.type == eventBase && event.any.xkb_type == XkbBellNotify) {
            std::puts("bell");
            std::fflush(stdout);
        }
    }
}
