#pragma once

#include <string>
#include <vector>

#include "snapshot.h"

// One picture of a fixed scene judged against the picture it must match,
// by the bound the browser's pictures are held to against the desktop's:
// few pixels may differ by more than 10 % in any channel, and the texts'
// ink must be where it was. The ink is what the texts add to the picture
// matched: the pixels where it differs from the same scene drawn without
// its texts. Each of them, and each pixel within two of one, must be ink in
// the picture judged exactly where it is ink in the one matched, a pixel
// counting as ink when it is nearer the inked colour (the colour of the
// nearest ink pixel, for the pixels around) than the colour without texts.
// That holds the glyphs to the same pixels, and asks of the colours under
// them only that they stay nearer their own than the text's.

const int kChannelTenth = 25;    // a channel differing by more is more than 10 % off
const int kInkReach = 2;         // pixels around the ink held to it too

struct PictureComparison {
    int pixels = 0;
    int differing = 0;       // by more than 10 %
    int ink = 0;             // pixels the texts ink in the picture matched
    int inkIdentical = 0;    // of them, the same colour in the picture judged
    int inkMismatches = 0;   // ink in one picture and not in the other
    std::vector<std::string> mismatchesAt;   // the first few, as "x,y"
};

PictureComparison comparePictures(const Snapshot& judged, const Snapshot& matched,
                                  const Snapshot& matchedTextless);

// The most pixels of the scene that may differ by more than 10 %.
int mostDifferingPixels(const std::string& scene);

int channelDifference(const Rgb& a, const Rgb& b);
