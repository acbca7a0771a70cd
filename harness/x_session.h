#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "snapshot.h"

struct Geometry {
    int x = 0, y = 0;           // top-left corner on the root window
    int width = 0, height = 0;
};

// A connection of the test's (or the benchmark's) own to the display the
// game runs on.
class XSession {
public:
    Display* display = nullptr;

    bool open();
    void close();
    ~XSession() { close(); }

    // The viewable windows whose WM_NAME is exactly name, and the first of
    // them, or 0.
    std::vector<Window> findWindows(const std::string& name);
    Window findWindow(const std::string& name);
    // Polls for such a window; 0 when none appeared within the time.
    Window waitForWindow(const std::string& name, int timeoutMs);
    bool isViewable(Window w);

    std::string windowName(Window w);
    std::string iconName(Window w);
    Geometry geometry(Window w);
    Geometry screenSize();
    // The icon the window offers the desktop (_NET_WM_ICON): its size and
    // its pixels, row by row from the top.
    bool icon(Window w, int& width, int& height, std::vector<Rgb>& pixels);

    // With no window manager on the display, a request for full screen
    // shows only as the message a window sends to the root window to ask
    // the window manager for it. Watching starts before the game runs.
    void watchRootMessages();
    bool askedForFullScreen(Window w);
    std::vector<Window> fullScreenRequests;

    // The window that holds the keyboard focus, and whether it is w or lies
    // inside w.
    Window focusWindow();
    bool isSelfOrInside(Window w, Window inner);
    // The keyboard focus is on one of the windows named name, whichever
    // windows carry that name now.
    bool focusIsOnWindowNamed(const std::string& name);

    Snapshot grab(Window w);
    Snapshot grab(Window w, int x, int y, int width, int height);

    // What a window manager's close button does: a WM_DELETE_WINDOW message.
    void sendClose(Window w);
};
