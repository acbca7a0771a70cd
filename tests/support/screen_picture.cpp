/*
 * Fits the game's picture into an area and samples it back from there.
 */
#include "screen_picture.h"

#include <algorithm>

#include "geom/view.h"

Placement placement(int x, int y, int width, int height)
{
    // For 800 x 600 in 1920 x 1080 the ratios are 2.4 and 1.8; 1.8 makes it 1440 wide, so left is
    // x + 240.
    double scale = std::min(width / double(kScreenWidth), height / double(kScreenHeight));
    return {scale, x + (width - kScreenWidth * scale) / 2.0, y + (height - kScreenHeight * scale) / 2.0};
}

Snapshot unscale(const Snapshot& screen, const Placement& p)
{
    Snapshot s;
    if (!screen.valid()) return s;
    s.width = kScreenWidth;
    s.height = kScreenHeight;
    s.pixels.resize(size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; y++)
        for (int x = 0; x < kScreenWidth; x++)
            s.pixels[size_t(y) * kScreenWidth + x] =
                screen.at(int(p.left + (x + 0.5) * p.scale), int(p.top + (y + 0.5) * p.scale));
    return s;
}
