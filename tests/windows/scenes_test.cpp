// The Windows game's picture of every fixed scene against the Linux
// game's: the picture check draws each scene under the test kit's Xvfb,
// once as the game does and once without its texts; glidonaut_scenes.exe
// draws the same scenes in the Windows game's window under Wine, which
// hands the drawing to the same Mesa.
//
// Away from the texts the pictures are held to the bound the browser's are
// (picture_compare.h). The texts are judged on their own: the Windows game's
// come from GDI's bitmaps of the system's Tahoma, the Linux game's from the
// glyph file rendered from that face, and the two rasterisers may set an
// edge pixel apart. Each text, as a box around its ink, must lie in the
// same place with nearly the same width (kEdgeSlack, kWidthSlack), and no
// ink may lie where the Linux game has no text.
#include "wine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "picture_compare.h"

namespace fs = std::filesystem;

namespace {

const int kDrawMs = 300000;   // every scene drawn, under load
// A text's top row and left end may lie this many pixels off, and its
// width differ by kWidthSlack of it besides (GDI's glyphs of the small
// font come out up to 9.4 % wider than the glyph file's, the large font's
// up to 6.1 %), a centred text's left end by half that.
const int kEdgeSlack = 1;
const double kWidthSlack = 0.15;
// Pixels of one text: its glyphs, the gaps between its letters and words,
// the spaced letters of the menu's title; its lines one under another.
const int kLetterGap = 12;
const int kLineGap = 1;
const int kTextMargin = 2;      // pixels around a text left to the text check
const int kFewestTextPixels = 4;
const int kRowReach = 4;      // rows beyond a text its Windows ink is looked for in

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;   // inclusive
    int pixels = 0;
    bool overlaps(const Box& o, int slack) const
    {
        return left <= o.right + slack && o.left <= right + slack && top <= o.bottom + slack &&
               o.top <= bottom + slack;
    }
    void add(const Box& o)
    {
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
        pixels += o.pixels;
    }
};

std::string describe(const Box& b)
{
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ") " +
           std::to_string(b.right - b.left + 1) + " x " + std::to_string(b.bottom - b.top + 1);
}

// The texts of a picture: the pixels where it differs from the scene
// without texts, joined into one box where they lie within a letter's gap
// across and a line's gap down.
std::vector<Box> textBoxes(const Snapshot& picture, const Snapshot& textless)
{
    const int w = picture.width, h = picture.height;
    std::vector<int> parent(size_t(w) * h, -1);
    std::function<int(int)> root = [&](int i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (channelDifference(picture.at(x, y), textless.at(x, y)) > 0) parent[size_t(y) * w + x] = y * w + x;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int i = y * w + x;
            if (parent[i] < 0) continue;
            for (int dy = 0; dy <= kLineGap; dy++)
                for (int dx = -kLetterGap; dx <= kLetterGap; dx++) {
                    int px = x + dx, py = y + dy;
                    if ((dy == 0 && dx <= 0) || px < 0 || px >= w || py >= h) continue;
                    int j = py * w + px;
                    if (parent[j] >= 0) parent[root(i)] = root(j);
                }
        }
    std::map<int, Box> boxes;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int i = y * w + x;
            if (parent[i] < 0) continue;
            Box pixel{x, y, x, y, 1};
            auto found = boxes.find(root(i));
            if (found == boxes.end())
                boxes[root(i)] = pixel;
            else
                found->second.add(pixel);
        }
    std::vector<Box> out;
    for (auto& b : boxes) out.push_back(b.second);
    return out;
}

struct Comparison {
    int differing = 0;               // away from the texts, by more than 10 %
    int texts = 0;
    double widest = 0;               // the width differences, as fractions of the width
    double narrowest = 0;
    std::vector<std::string> faults;
    std::vector<std::string> lines;  // each text, as drawn in each picture
};

bool inked(const Snapshot& picture, const Snapshot& textless, int x, int y)
{
    return channelDifference(picture.at(x, y), textless.at(x, y)) > 0;
}

// The Windows ink of one text: the rows that hold ink, within the columns
// its width may take either way, that run on unbroken from the middle of
// the glyph file's text up and down, at most kRowReach beyond it; the box
// around that ink (pixels 0 when there is none).
Box inkAround(const Box& text, const Snapshot& windows, const Snapshot& textless)
{
    int width = text.right - text.left + 1;
    int reach = kEdgeSlack + int(width * kWidthSlack) + 1;
    int x0 = std::max(0, text.left - reach), x1 = std::min(windows.width - 1, text.right + reach);
    auto rowInk = [&](int y, Box& ink) {
        bool any = false;
        for (int x = x0; x <= x1; x++) {
            if (!inked(windows, textless, x, y)) continue;
            Box pixel{x, y, x, y, 1};
            if (ink.pixels == 0) ink = pixel;
            else ink.add(pixel);
            any = true;
        }
        return any;
    };
    Box ink;
    int middle = (text.top + text.bottom) / 2;
    for (int y = middle; y >= std::max(0, text.top - kRowReach) && rowInk(y, ink); y--) {
    }
    for (int y = middle + 1; y <= std::min(windows.height - 1, text.bottom + kRowReach) && rowInk(y, ink); y++) {
    }
    return ink;
}

Comparison compare(const Snapshot& windows, const Snapshot& native, const Snapshot& textless)
{
    Comparison c;
    std::vector<Box> texts = textBoxes(native, textless);
    const int w = native.width, h = native.height;
    std::vector<char> nearText(size_t(w) * h, 0);
    for (const Box& n : texts) {
        Box ink = inkAround(n, windows, textless);
        // A few pixels alone are where a text's edge blends with what lies
        // under it, not a text: they are only kept apart from the rest.
        bool text = n.pixels >= kFewestTextPixels;
        if (text) c.texts++;
        if (text && ink.pixels == 0) {
            c.faults.push_back("the text at " + describe(n) + " is missing");
            continue;
        }
        if (text) {
            c.lines.push_back("  text " + describe(n) + " drawn " + describe(ink));
            int width = n.right - n.left + 1, drawn = ink.right - ink.left + 1;
            c.widest = std::max(c.widest, (drawn - width) / double(width));
            c.narrowest = std::min(c.narrowest, (drawn - width) / double(width));
            // A centred text moves by half the difference of its width.
            int placeSlack = kEdgeSlack + int(width * kWidthSlack / 2);
            if (std::abs(ink.top - n.top) > kEdgeSlack || std::abs(ink.bottom - n.bottom) > kEdgeSlack ||
                std::abs(ink.left - n.left) > placeSlack ||
                std::abs(drawn - width) > kEdgeSlack + width * kWidthSlack)
                c.faults.push_back("the text at " + describe(n) + " is drawn at " + describe(ink));
        }
        // The ink of either picture, and the pixels around it, are the
        // text's: no other pixel of the picture may hold any.
        Box area = n;
        area.add(ink);
        for (int y = std::max(0, area.top - kTextMargin); y <= std::min(h - 1, area.bottom + kTextMargin); y++)
            for (int x = std::max(0, area.left - kTextMargin); x <= std::min(w - 1, area.right + kTextMargin); x++)
                nearText[size_t(y) * w + x] = 1;
    }
    int stray = 0;
    std::string firstStray;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (nearText[size_t(y) * w + x]) continue;
            if (inked(windows, textless, x, y) && stray++ == 0)
                firstStray = std::to_string(x) + "," + std::to_string(y);
            c.differing += channelDifference(windows.at(x, y), native.at(x, y)) > kChannelTenth;
        }
    if (stray > 0)
        c.faults.push_back(std::to_string(stray) + " pixels of ink where no text is, first at " + firstStray);
    return c;
}

std::vector<std::string> scenesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ppm") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class ScenesTest : public WineGameTest {};

TEST_F(ScenesTest, EveryScenePictureMatchesTheLinuxGame)
{
    prepareWine(DataFolder::Linked, 1024, 768);
    ASSERT_FALSE(HasFatalFailure());
    const std::string native = game.workDir + "/native", textless = game.workDir + "/textless",
                      windows = game.workDir + "/windows";
    for (const std::string& folder : {native, textless, windows}) fs::create_directories(folder);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK, native}, kDrawMs), 0);
    ASSERT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK_TEXTLESS, textless}, kDrawMs), 0);
    ASSERT_EQ(runInWine({"glidonaut_scenes.exe", "pictures", "windows"}, kDrawMs), 0)
        << "the Windows game drew no scenes";

    std::vector<std::string> names = scenesIn(native);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(scenesIn(windows), names) << "the Windows game drew other scenes";
    for (const char* needed : {"menu", "build-full", "drive"})
        EXPECT_TRUE(std::find(names.begin(), names.end(), needed) != names.end()) << needed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Snapshot n, t, win;
        ASSERT_TRUE(n.readPpm(native + "/" + name + ".ppm"));
        ASSERT_TRUE(t.readPpm(textless + "/" + name + ".ppm"));
        ASSERT_TRUE(win.readPpm(windows + "/" + name + ".ppm")) << "no Windows picture of " << name;
        ASSERT_EQ(win.width, n.width);
        ASSERT_EQ(win.height, n.height);
        Comparison c = compare(win, n, t);
        printf("%-18s %5d pixels differ by more than 10 %% away from the texts; %2d texts, "
               "widths %+.1f %% to %+.1f %%\n",
               name.c_str(), c.differing, c.texts, 100 * c.narrowest, 100 * c.widest);
        for (const std::string& line : c.lines) printf("%s\n", line.c_str());
        std::string kept = "windows-picture-" + name + ".ppm";
        win.writePpm(kept);
        EXPECT_LE(c.differing, mostDifferingPixels(name)) << "Windows picture kept as " << kept;
        for (const std::string& fault : c.faults) ADD_FAILURE() << fault << "; Windows picture kept as " << kept;
    }
}
