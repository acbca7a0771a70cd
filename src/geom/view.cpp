/*
 * Orders a rectangle's edges from corner and size, and tests corners against the view built
 * likewise.
 */
#include "geom/view.h"

#include <algorithm>

ViewRect gView(0, 0, kScreenWidth, kScreenHeight);

ScreenRect spanOf(int x, int y, int w, int h)
{
    ScreenRect r;
    // For x = 10, w = -4, left is 6 and right 10.
    r.left = std::min(x, x + w);
    r.right = std::max(x, x + w);
    r.top = std::min(y, y + h);
    r.bottom = std::max(y, y + h);
    return r;
}

bool isOnScreen(int left, int top, int width, int height)
{
    // The right edge is 0 + 800, so a corner at x = 800 still counts.
    ScreenRect view = spanOf(gView.x, gView.y, gView.w, gView.h);
    const int cx[4] = {left, left + width, left, left + width};
    const int cy[4] = {top, top, top + height, top + height};
    for (int i = 0; i < 4; i++) {
        if (view.contains(cx[i], cy[i])) return true;
    }
    return false;
}
