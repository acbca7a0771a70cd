// The browser game's picture of every fixed scene against the native
// game's: the picture check draws each scene under the test kit's Xvfb with
// Mesa's software OpenGL, once as the game does and once without its texts;
// the page draws the same scene in Chromium (index.html?scene=NAME).
//
// The browser's picture is held to the native one by the test kit's
// comparison of pictures (picture_compare.h): few pixels may differ by
// more than 10 %, and the texts' ink must be identical; the lines and fills
// under a text are drawn by different renderers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser.h"
#include "picture_compare.h"
#include "process.h"
#include "scenes.h"
#include "xvfb.h"

namespace {

const std::string kNativeFolder = std::string(GLIDONAUT_WEB_PICTURES) + "/native";
const std::string kTextlessFolder = std::string(GLIDONAUT_WEB_PICTURES) + "/textless";
const int kDrawMs = 120000;      // the page to draw a scene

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
TEST(ScenesNativePictures, DrawnUnderXvfb)
{
    XvfbDisplay xvfb;
    ASSERT_TRUE(xvfb.start());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const std::string& folder : {kNativeFolder, kTextlessFolder})
        ASSERT_EQ(runProgram({"mkdir", "-p", folder}, 10000), 0);
    EXPECT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK, kNativeFolder}, 300000), 0);
    EXPECT_EQ(runProgram({GLIDONAUT_PICTURE_CHECK_TEXTLESS, kTextlessFolder}, 300000), 0);
}

class ScenesTest : public ::testing::TestWithParam<std::string> {
protected:
    BrowserPage page;
};

TEST_P(ScenesTest, PictureMatchesTheNativeGame)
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

    PictureComparison c = comparePictures(browser, native, textless);
    std::string kept = std::string(GLIDONAUT_WEB_PICTURES) + "/browser-" + name + ".ppm";
    browser.writePpm(kept);
    printf("%-18s %6d pixels differ by more than 10 %% (%.3f %%); ink %d pixels, %d identical, %d not ink in both\n",
           name.c_str(), c.differing, 100.0 * c.differing / c.pixels, c.ink, c.inkIdentical, c.inkMismatches);
    RecordProperty("differing_pixels", c.differing);
    RecordProperty("ink_pixels", c.ink);
    RecordProperty("ink_mismatches", c.inkMismatches);

    EXPECT_LE(c.differing, mostDifferingPixels(name))
        << "browser picture kept as " << kept;
    std::string where;
    for (const std::string& at : c.mismatchesAt) where += " " + at;
    EXPECT_EQ(c.inkMismatches, 0) << "the texts' ink differs, first at" << where << "; browser picture kept as " << kept;

    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScenesTest, ::testing::ValuesIn(sceneNames()), sceneName);

// The page offers exactly the scenes the native game has.
TEST(ScenesList, PageListsTheNativeScenes)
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
