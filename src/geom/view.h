#pragma once

// The visible screen rectangle. The game never resizes its window, so the
// single instance covers 800 x 600 for the whole run.
class ViewRect {
public:
    int x = 0;
    int y = 0;
    int w = 100;
    int h = 100;

    ViewRect() = default;
    ViewRect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}
};

extern ViewRect gView;  // 0, 0, 800, 600

// True when one of the four corners of the screen rectangle lies inside the
// view, edges included. A corner test, not an overlap test: a rectangle
// that covers the whole view with all its corners outside is not on screen.
bool isOnScreen(int left, int top, int width, int height);
