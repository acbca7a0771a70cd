#include <emscripten.h>

#include <cmath>

#include "geom/view.h"
#include "menu/stage_table.h"

// A fingertip covers far more of the menu than the pointer's one pixel,
// and on a phone the picture is small: a stage's square is 18 CSS px
// across on a 360 px screen, the random button 9 px high. So the page
// aims a finger on the menu before the game sees it: a touch on a stage's
// square or on the button stays where it is; otherwise a stage whose
// centre lies within reach takes the touch (the nearest one), and then the
// random button, whose target is grown to at least minHigh pixels high
// and kept within the picture. The touch is moved to the centre of what
// it aims at, so the game's own hit test, the mouse's, picks it. reach and
// minHigh are in the picture's pixels; the answer is y * kScreenWidth + x,
// the pixel's number counted along the picture's rows.
static int packed(int x, int y)
{
    return y * kScreenWidth + x;
}

extern "C" EMSCRIPTEN_KEEPALIVE int webAimFinger(int x, int y, float reach, float minHigh)
{
    for (const StageRecord& s : gStages)
        if (spanOf(s.x, s.y, s.w, s.h).contains(x, y)) return packed(x, y);
    if (kRandomButton.contains(x, y)) return packed(x, y);

    int nearest = -1;
    float nearestDistance = reach;
    for (int i = 0; i < kStageCount; i++) {
        const StageRecord& s = gStages[i];
        float distance = std::hypot(float(x) - (s.x + s.w / 2), float(y) - (s.y + s.h / 2));
        if (distance <= nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest >= 0) {
        const StageRecord& s = gStages[nearest];
        return packed(s.x + s.w / 2, s.y + s.h / 2);
    }

    const ScreenRect& b = kRandomButton;
    float grow = std::fmax(0.0f, (minHigh - float(b.bottom - b.top)) / 2);
    float bottom = std::fmin(float(kScreenHeight - 1), b.bottom + grow);
    float top = std::fmin(float(b.top), bottom - minHigh);
    float left = b.left - grow, right = std::fmin(float(kScreenWidth - 1), b.right + grow);
    if (x >= left && x <= right && y >= top && y <= bottom)
        return packed((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    return packed(x, y);
}
