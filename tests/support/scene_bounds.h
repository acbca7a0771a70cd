#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "snapshot.h"

// How near another build's picture of a fixed scene (the browser's, the
// Windows game's) must come to the Linux game's, pixel for pixel.
//
// Few pixels may differ by more than 10 %. The browser's renderer rounds a
// few edge pixels otherwise than Mesa's: 0 to 3 pixels in every scene but
// title-240, whose half-faded grey puts 25 pixels on the other side of the
// 10 %, and build-dense, whose 249 pieces lie over each other in a ring and
// round 31 pixels of their edges apart. Each scene is held to five times its
// own figure, at least 10 pixels. A fault in the geometry is far beyond
// that: one segment lost from every outline (the last of each line strip)
// makes 900 to 1,470 pixels differ in ten scenes, 142 at the start of
// building and 41 in the introduction; only the five scenes without a line
// strip stay as they were. The 1 % once allowed (4,800 pixels) let all of
// that pass.
const int kChannelTenth = 25;   // a channel differing by more is more than 10 % off
const int kMostDifferingPixels = 10;
const std::map<std::string, int> kMostDifferingIn = {{"title-240", 125}, {"build-dense", 155}};

inline int mostDifferingPixelsIn(const std::string& scene)
{
    auto bound = kMostDifferingIn.find(scene);
    return bound == kMostDifferingIn.end() ? kMostDifferingPixels : bound->second;
}

inline int channelDifference(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
