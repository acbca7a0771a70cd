/*
 * Timing, pixel and key helpers for watching a window through the X server.
 */
#include "window_watch.h"

#include <X11/extensions/XTest.h>
#include <chrono>
#include <thread>

double clockMs()
{
    using namespace std::chrono;
    // The steady clock's zero is arbitrary, so only differences between two readings mean
    // anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void waitMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds((long)(ms * 1000.0)));
}

bool showsPicture(XSession& x, Window window)
{
    Snapshot row = x.grab(window, 0, 300, 800, 1);
    for (const Rgb& p : row.pixels)
        if (p.r || p.g || p.b) return true;
    return false;
}

void pressKey(Display* display, Window window, KeySym key, double holdMs)
{
    // XTest keys go to whichever window has the focus, so it is set first.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    // Without this flush the press could stay in Xlib's buffer during the hold and arrive together
    // with the release.
    XFlush(display);
    if (holdMs > 0.0) waitMs(holdMs);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}
