#include "geom/grid.h"

#include <GL/gl.h>
#include <cmath>

#include "geom/view.h"

const float kDriveGrey = 0.902f;
const float kBounceDarkening = 0.25f;
const float kPerCooldownMs = 0.006666667f;  // 1 / 150 ms, the cooldown after a bounce

// The phase of one line family: the scroll truncated to whole pixels, then
// its remainder by the cell size, keeping the sign of the scroll so that
// the pattern runs on continuously across zero. The remainder is taken in
// double so that a scroll beyond the range of int cannot overflow, and a
// scroll that is not a number leaves the grid unshifted.
static float gridPhase(float scroll)
{
    if (!std::isfinite(scroll)) return 0.0f;
    return (float)std::fmod(std::trunc((double)scroll), (double)kGridCell);
}

GridLook buildGridLook(float scrollX, float scrollY, float alpha)
{
    GridLook look;
    look.scrollX = scrollX;
    look.scrollY = scrollY;
    look.r = 0.802f * alpha;
    look.g = 0.802f * alpha;
    look.b = 0.902f * alpha;
    look.a = 0.3f * alpha;
    return look;
}

// The darkening follows the square of the cooldown, so the flash fades
// fastest right after the bounce.
GridLook driveGridLook(float scrollX, float scrollY, float cooldownMs)
{
    float c = cooldownMs * kPerCooldownMs;
    float grey = kDriveGrey - kBounceDarkening * c * c;
    GridLook look;
    look.scrollX = scrollX;
    look.scrollY = scrollY;
    look.r = look.g = look.b = grey;
    look.a = 0.3f;
    return look;
}

// The lattice keeps one line opacity while its grey fades with the menu.
GridLook menuGridLook(float scrollX, float scrollY, float alpha)
{
    GridLook look;
    look.scrollX = scrollX;
    look.scrollY = scrollY;
    float m = (1.0f - alpha) * -0.93f + 0.93f;
    look.r = look.g = look.b = m;
    look.a = 0.4f;
    look.slantA = 4.0f;
    look.slantB = 3.0f;
    return look;
}

// 32 lines of the first family and 24 of the second, starting three cells
// before the screen so that it stays covered for every phase and slant.
void drawGrid(const GridLook& look)
{
    float sx = gridPhase(look.scrollX);
    float sy = gridPhase(look.scrollY);
    const float w = (float)kScreenWidth, h = (float)kScreenHeight;

    glEnable(GL_BLEND);
    glColor4f(look.r, look.g, look.b, look.a);
    glBegin(GL_LINES);
    for (int k = -90; k < 870; k += kGridCell) {
        glVertex2f(k - sx, 0.0f);
        glVertex2f(k + kGridCell * look.slantA - sx, h);
    }
    for (int k = -90; k < 630; k += kGridCell) {
        glVertex2f(0.0f, k + kGridCell * look.slantB - sy);
        glVertex2f(w, k - sy);
    }
    glEnd();
}
