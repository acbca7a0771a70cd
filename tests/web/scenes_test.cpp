// The browser game's picture of every fixed scene against the native
// game's: the picture check draws each scene under the test kit's Xvfb with
// Mesa's software OpenGL, once as the game does and once without its texts;
// the page draws the same scene in Chromium (index.html?scene=NAME).
//
// Few pixels may differ by more than 10 % (scene_bounds.h), and the
// texts' ink must be identical. The ink is what the texts add to the native
// picture: the pixels where the scene with its texts differs from the scene
// without them. Each of them, and each pixel within two of one, must be
// ink in the browser exactly where it is ink natively, a pixel counting as
// ink when it is nearer the native inked colour (the colour of the nearest
// ink pixel, for the pixels around) than the native colour without texts.
// That holds the glyphs to the same pixels, and asks of the colours under
// them only that they stay nearer their own than the text's: the lines and
// fills under a text are drawn by different renderers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "browser.h"
#include "process.h"
#include "scene_bounds.h"
#include "scenes.h"
#include "xvfb.h"

namespace {

const std::string kNativeFolder = std::string(GLIDONAUT_WEB_PICTURES) + "/native";
const std::string kTextlessFolder = std::string(GLIDONAUT_WEB_PICTURES) + "/textless";
const int kDrawMs = 120000;      // the page to draw a scene
const int kInkReach = 2;         // pixels around the ink held to it too

int squaredDistance(const Rgb& a, const Rgb& b)
{
    int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

struct Comparison {
    int pixels = 0;
    int differing = 0;       // by more than 10 %
    int ink = 0;             // pixels the texts ink natively
    int inkIdentical = 0;    // of them, the same colour in the browser
    int inkMismatches = 0;   // ink in one picture and not in the other
    std::vector<std::string> mismatchesAt;   // the first few, as "x,y"
};

Comparison compare(const Snapshot& browser, const Snapshot& native, const Snapshot& textless)
{
    Comparison c;
    const int w = native.width, h = native.height;
    c.pixels = w * h;
    std::vector<char> inked(size_t(c.pixels));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Rgb n = native.at(x, y);
            c.differing += channelDifference(browser.at(x, y), n) > kChannelTenth;
            inked[size_t(y) * w + x] = squaredDistance(n, textless.at(x, y)) > 0;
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
                        nearest = native.at(px, py);
                        inkColour = &nearest;
                    }
            if (!inkColour) continue;
            bool nativeInk = inked[size_t(y) * w + x];
            Rgb b = browser.at(x, y);
            bool browserInk = squaredDistance(b, *inkColour) < squaredDistance(b, textless.at(x, y));
            if (nativeInk) {
                c.ink++;
                c.inkIdentical += squaredDistance(b, native.at(x, y)) == 0;
            }
            if (nativeInk != browserInk) {
                c.inkMismatches++;
                if (c.mismatchesAt.size() < 8) c.mismatchesAt.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    return c;
}

std::string sceneName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

std::vector<std::string> sceneNames()
{
    std::vector<std::string> names;
    for (const Scene& s : allScenes()) names.push_back(s.name);
    return names;
}

}  // namespace

// Run first, as the other tests' fixture: the native pictures.
TEST(WebNativePictures, DrawnUnderXvfb)
{
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.start());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const std::string& folder : {kNativeFolder, kTextlessFolder})
        ASSERT_EQ(runProgram({"mkdir", "-p", folder}, 10000), 0);
    EXPECT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK, kNativeFolder}, 300000), 0);
    EXPECT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK_TEXTLESS, kTextlessFolder}, 300000), 0);
}

class WebScene : public ::testing::TestWithParam<std::string> {
protected:
    BrowserPage page;
};

TEST_P(WebScene, PictureMatchesTheNativeGame)
{
    const std::string& name = GetParam();
    Snapshot native, textless;
    ASSERT_TRUE(native.readPpm(kNativeFolder + "/" + name + ".ppm")) << "no native picture of " << name;
    ASSERT_TRUE(textless.readPpm(kTextlessFolder + "/" + name + ".ppm")) << "no textless picture of " << name;

    ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    ASSERT_TRUE(page.open("index.html?scene=" + name)) << page.error;
    ASSERT_TRUE(page.waitFor("document.documentElement.dataset.scene === '" + name + "'", kDrawMs))
        << "the page never said it had drawn " << name << ": " << page.error;
    Snapshot browser = page.canvas();
    ASSERT_TRUE(browser.valid()) << page.error;
    ASSERT_EQ(browser.width, native.width);
    ASSERT_EQ(browser.height, native.height);

    Comparison c = compare(browser, native, textless);
    std::string kept = std::string(GLIDONAUT_WEB_PICTURES) + "/browser-" + name + ".ppm";
    browser.writePpm(kept);
    printf("%-18s %6d pixels differ by more than 10 %% (%.3f %%); ink %d pixels, %d identical, %d not ink in both\n",
           name.c_str(), c.differing, 100.0 * c.differing / c.pixels, c.ink, c.inkIdentical, c.inkMismatches);
    RecordProperty("differing_pixels", c.differing);
    RecordProperty("ink_pixels", c.ink);
    RecordProperty("ink_mismatches", c.inkMismatches);

    EXPECT_LE(c.differing, mostDifferingPixelsIn(name))
        << "browser picture kept as " << kept;
    std::string where;
    for (const std::string& at : c.mismatchesAt) where += " " + at;
    EXPECT_EQ(c.inkMismatches, 0) << "the texts' ink differs, first at" << where << "; browser picture kept as " << kept;

    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, WebScene, ::testing::ValuesIn(sceneNames()), sceneName);

// The page offers exactly the scenes the native game has.
TEST(WebScenes, PageListsTheNativeScenes)
{
    BrowserPage page;
    ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    ASSERT_TRUE(page.open("index.html?scene=menu")) << page.error;
    ASSERT_TRUE(page.waitFor("Array.isArray(window.glidonautScenes)", kDrawMs)) << page.error;
    nlohmann::json listed = page.eval("window.glidonautScenes");
    std::vector<std::string> names;
    for (const auto& n : listed) names.push_back(n.get<std::string>());
    EXPECT_EQ(names, sceneNames());
    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}
