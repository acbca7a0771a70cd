#include "picture_compare.h"

#include <algorithm>
#include <cstdlib>
#include <map>

// The browser's renderer rounds a few edge pixels differently from the
// desktop's: 0 to 3 pixels in every scene but title-240, whose half-faded
// grey puts 25 pixels on the other side of the 10 %, and build-dense, whose
// 249 pieces lie over each other in a ring and round 31 pixels of their
// edges apart. Each scene is held to five times its own figure, at least 10
// pixels. A fault in the geometry is far beyond that: one segment lost
// from every outline (the last of each line strip) makes 900 to 1,470
// pixels differ in ten scenes, 142 at the start of building and 41 in the
// introduction; only the five scenes without a line strip stay as they
// were. The 1 % once allowed (4,800 pixels) let all of that pass.
const int kMostDifferingPixels = 10;
const std::map<std::string, int> kMostDifferingIn = {{"title-240", 125}, {"build-dense", 155}};

int mostDifferingPixels(const std::string& scene)
{
    auto bound = kMostDifferingIn.find(scene);
    return bound == kMostDifferingIn.end() ? kMostDifferingPixels : bound->second;
}

int channelDifference(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

static int squaredDistance(const Rgb& a, const Rgb& b)
{
    int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

PictureComparison comparePictures(const Snapshot& judged, const Snapshot& matched,
                                  const Snapshot& matchedTextless)
{
    PictureComparison c;
    const int w = matched.width, h = matched.height;
    c.pixels = w * h;
    std::vector<char> inked(size_t(c.pixels));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Rgb n = matched.at(x, y);
            c.differing += channelDifference(judged.at(x, y), n) > kChannelTenth;
            inked[size_t(y) * w + x] = squaredDistance(n, matchedTextless.at(x, y)) > 0;
        }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The ink colour here, or at the nearest ink pixel around.
            const Rgb* inkColour = nullptr;
            Rgb nearest;
            for (int reach = 0; reach <= kInkReach && !inkColour; reach++)
                for (int dy = -reach; dy <= reach && !inkColour; dy++)
                    for (int dx = -reach; dx <= reach && !inkColour; dx++) {
                        int px = x + dx, py = y + dy;
                        if (px < 0 || py < 0 || px >= w || py >= h || !inked[size_t(py) * w + px]) continue;
                        nearest = matched.at(px, py);
                        inkColour = &nearest;
                    }
            if (!inkColour) continue;
            bool matchedInk = inked[size_t(y) * w + x];
            Rgb b = judged.at(x, y);
            bool judgedInk = squaredDistance(b, *inkColour) < squaredDistance(b, matchedTextless.at(x, y));
            if (matchedInk) {
                c.ink++;
                c.inkIdentical += squaredDistance(b, matched.at(x, y)) == 0;
            }
            if (matchedInk != judgedInk) {
                c.inkMismatches++;
                if (c.mismatchesAt.size() < 8) c.mismatchesAt.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    return c;
}
