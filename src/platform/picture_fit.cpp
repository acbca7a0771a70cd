/*
 * Picks the limiting side by cross-multiplying in integers, so rounding cannot sway the choice.
 */
#include "platform/picture_fit.h"

#include <cmath>

PicturePlace pictureFittedTo(int frameWidth, int frameHeight)
{
    const int w = 800, h = 600;
    PicturePlace p;
    p.frameWidth = frameWidth;
    p.frameHeight = frameHeight;
    // At 1600 x 900, 960000 beats 720000: scale 1.5, width 1200, x 200.
    if ((long)frameWidth * h >= (long)frameHeight * w) {
        p.scale = (float)frameHeight / h;
        p.height = frameHeight;
        p.width = (int)std::floor(w * p.scale);
    } else {
        p.scale = (float)frameWidth / w;
        p.width = frameWidth;
        p.height = (int)std::floor(h * p.scale);
    }
    // Halving rounds down, so an odd spare pixel goes right or on top.
    p.x = (frameWidth - p.width) / 2;
    p.y = (frameHeight - p.height) / 2;
    return p;
}
