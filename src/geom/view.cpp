#include "geom/view.h"

#include <algorithm>

ViewRect gView(0, 0, kScreenWidth, kScreenHeight);

bool isOnScreen(int left, int top, int width, int height)
{
    int x0 = std::min(gView.x, gView.x + gView.w);
    int x1 = std::max(gView.x, gView.x + gView.w);
    int y0 = std::min(gView.y, gView.y + gView.h);
    int y1 = std::max(gView.y, gView.y + gView.h);

    const int cx[4] = {left, left + width, left, left + width};
    const int cy[4] = {top, top, top + height, top + height};
    for (int i = 0; i < 4; i++) {
        if (cx[i] >= x0 && cx[i] <= x1 && cy[i] >= y0 && cy[i] <= y1) return true;
    }
    return false;
}
