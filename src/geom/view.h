#pragma once

// The game's screen: 800 x 600 pixels in a window or full screen, never
// resized. Every fixed layout of the game is drawn in these units.
const int kScreenWidth = 800;
const int kScreenHeight = 600;

// The visible screen rectangle; the single instance covers the whole
// screen for the whole run.
class ViewRect {
public:
    int x = 0;
    int y = 0;
    int w = 100;
    int h = 100;

    ViewRect() = default;
    ViewRect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}
};

extern ViewRect gView;  // 0, 0, kScreenWidth, kScreenHeight

// A rectangle of screen pixels by its four edges, all of them included:
// what the view, the menu's stage squares and button and the question's
// buttons test a point against.
class ScreenRect {
public:
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The rectangle between the corner (x, y) and the corner (x + w, y + h),
// both included, whichever way the size points.
ScreenRect spanOf(int x, int y, int w, int h);

// True when one of the four corners of the screen rectangle lies inside the
// view, edges included. A corner test, not an overlap test: a rectangle
// that covers the whole view with all its corners outside is not on screen.
bool isOnScreen(int left, int top, int width, int height);
