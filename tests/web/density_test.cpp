// The browser's picture at the screen's own pixels: on a dense screen, in
// a window smaller than the picture and on a phone, the canvas's drawing
// buffer holds one pixel for each of the screen's under it, and the game
// draws its picture at that size, as the desktop's full screen draws it at
// the screen's size. Each case is judged against the desktop's full-screen
// picture of the same scene on a screen of that size (the picture check
// under Xvfb), pixel for pixel in the screen's pixels.
#include "fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "browser.h"
#include "process.h"
#include "xvfb.h"

namespace {

const int kDrawMs = 120000;      // the page to draw a scene
const int kChannelTenth = 25;    // a channel differing by more is more than 10 % off

struct DenseScreen {
    const char* name;
    int width, height;   // the page's window, CSS pixels
    double density;      // device pixels per CSS pixel
    bool touch;
    int frameWidth, frameHeight;   // the screen's pixels the canvas covers
};

void PrintTo(const DenseScreen& s, std::ostream* out)
{
    *out << s.name;
}

// The scenes judged: lines, points and both fonts' texts over the menu's
// grid and a level's ground.
const char* const kScenes[] = {"menu-results", "build-full", "drive-sparks"};

// Pixels of a scene that may differ by more than 10 % from the desktop's.
// The two renderers round a few edges of smooth lines and points apart: 0
// to 9 pixels of a scene in the cases below. The picture drawn at 800 x
// 600 and scaled to the screen by the browser, as it once was, differs in
// 1,018 to 34,045 of them; the texts drawn unscaled, in 1,916 to 12,582.
const int kMostDifferingPixels = 30;

int channelDifference(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// What the page shows of the canvas, in the screen's pixels, against the
// desktop's picture of the same scene at that size.
void expectTheDesktopsPicture(BrowserPage& page, const DenseScreen& s, const char* name, const Snapshot& desktop)
{
    Snapshot shown = page.canvas(true);
    ASSERT_EQ(shown.width, s.frameWidth) << page.error;
    ASSERT_EQ(shown.height, s.frameHeight);
    int differing = 0;
    for (int y = 0; y < shown.height; y++)
        for (int x = 0; x < shown.width; x++)
            differing += channelDifference(shown.at(x, y), desktop.at(x, y)) > kChannelTenth;
    std::string kept = std::string(GLIDONAUT_WEB_PICTURES) + "/browser-" + s.name + "-" + name + ".ppm";
    shown.writePpm(kept);
    printf("%-22s %-14s %7d pixels differ by more than 10 %%\n", s.name, name, differing);
    EXPECT_LE(differing, kMostDifferingPixels) << "browser picture kept as " << kept;
}

class DensityScreenPixelsTest : public ::testing::TestWithParam<DenseScreen> {
public:
    static std::string desktopFolder(const DenseScreen& s)
    {
        return std::string(GLIDONAUT_WEB_PICTURES) + "/full-" + std::to_string(s.frameWidth) + "x" +
               std::to_string(s.frameHeight);
    }

    // The desktop's full-screen pictures of every scene on an X screen of
    // the frame's size, where the picture fills the screen.
    static bool drawDesktopPictures(const DenseScreen& s)
    {
        XvfbDisplay xvfb;
        if (!xvfb.start(s.frameWidth, s.frameHeight)) return false;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (runProgram({"mkdir", "-p", desktopFolder(s)}, 10000) != 0) return false;
        return runProgram({GLIDONAUT_PICTURE_CHECK, "--full-screen", desktopFolder(s)}, 300000) == 0;
    }
};

}  // namespace

// The drawing buffer's size is the canvas's box in the screen's pixels,
// and every scene judged is the desktop's picture at that size: no
// columns of one pixel beside columns of two, no smoothing, the lines as
// wide and the texts as large as the picture.
TEST_P(DensityScreenPixelsTest, PictureIsTheDesktopsAtTheScreensSize)
{
    const DenseScreen& s = GetParam();
    ASSERT_TRUE(drawDesktopPictures(s)) << "the desktop's full-screen pictures were not drawn";
    BrowserPage page;
    ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    const nlohmann::json window = {{"width", s.width}, {"height", s.height}, {"scale", s.density},
                                   {"touch", s.touch}};
    for (const char* name : kScenes) {
        SCOPED_TRACE(name);
        Snapshot desktop;
        ASSERT_TRUE(desktop.readPpm(desktopFolder(s) + "/" + name + ".ppm")) << "no desktop picture of " << name;
        ASSERT_EQ(desktop.width, s.frameWidth);
        ASSERT_EQ(desktop.height, s.frameHeight);

        ASSERT_TRUE(page.open(std::string("index.html?scene=") + name, window)) << page.error;
        ASSERT_TRUE(page.waitFor(std::string("document.documentElement.dataset.scene === '") + name + "'", kDrawMs))
            << page.error;
        nlohmann::json buffer = page.eval(
            "(() => { const c = document.getElementById('canvas'), b = c.getBoundingClientRect();"
            " return [c.width, c.height, b.width * devicePixelRatio, b.height * devicePixelRatio]; })()");
        ASSERT_TRUE(buffer.is_array()) << page.error;
        EXPECT_EQ(buffer[0].get<int>(), s.frameWidth) << "the drawing buffer's width";
        EXPECT_EQ(buffer[1].get<int>(), s.frameHeight) << "the drawing buffer's height";
        EXPECT_NEAR(buffer[2].get<double>(), s.frameWidth, 0.5) << "the canvas's width in the screen's pixels";
        EXPECT_NEAR(buffer[3].get<double>(), s.frameHeight, 0.5) << "the canvas's height in the screen's pixels";

        expectTheDesktopsPicture(page, s, name, desktop);
    }
    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}

// A window resized under the page, from smaller than the picture to its
// size, on a screen of density 2, gets a drawing buffer of its new screen
// pixels and the picture drawn at that size.
TEST(DensityScreenPixels, FollowsAResize)
{
    const DenseScreen dense = {"Resized", 800, 600, 2.0, false, 1600, 1200};
    ASSERT_TRUE(DensityScreenPixelsTest::drawDesktopPictures(dense)) << "the desktop's pictures were not drawn";
    Snapshot desktop;
    ASSERT_TRUE(desktop.readPpm(DensityScreenPixelsTest::desktopFolder(dense) + "/menu-results.ppm"));
    BrowserPage page;
    ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    ASSERT_TRUE(page.open("index.html?scene=menu-results", {{"width", 640}, {"height", 480}, {"scale", 2}}))
        << page.error;
    ASSERT_TRUE(page.waitFor("document.documentElement.dataset.scene === 'menu-results'", kDrawMs)) << page.error;
    EXPECT_EQ(page.eval("document.getElementById('canvas').width"), 1280);
    ASSERT_TRUE(page.call({{"cmd", "resize"}, {"width", 800}, {"height", 600}, {"scale", 2}}) != nullptr)
        << page.error;
    ASSERT_TRUE(page.waitFor("document.getElementById('canvas').width === 1600 &&"
                             " document.getElementById('canvas').height === 1200", kDrawMs))
        << "the drawing buffer did not follow the window: "
        << page.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height]");
    // The picture once a frame has been drawn at the new size.
    int frames = page.eval("window.glidonautTestCalls.animationFrames").get<int>();
    ASSERT_TRUE(page.waitFor("window.glidonautTestCalls.animationFrames > " + std::to_string(frames + 2), kDrawMs));
    expectTheDesktopsPicture(page, dense, "menu-results", desktop);
    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(
    EachScreen, DensityScreenPixelsTest,
    ::testing::Values(DenseScreen{"Density2", 800, 600, 2.0, false, 1600, 1200},
                      DenseScreen{"Density2_4", 800, 600, 2.4, false, 1920, 1440},
                      DenseScreen{"SidewaysPhoneDensity2", 844, 390, 2.0, true, 1040, 780},
                      DenseScreen{"NarrowWindowDensity2", 360, 640, 2.0, true, 720, 540},
                      DenseScreen{"NarrowWindowDensity3", 360, 640, 3.0, true, 1080, 810}),
    [](const ::testing::TestParamInfo<DenseScreen>& info) { return std::string(info.param.name); });

namespace {

class DensityQuestionTest : public ::testing::TestWithParam<int> {};

// Of the pixels a text inks (darker than the question's grey by some
// 40 %), the share drawn in a tone between ink and paper: the glyphs'
// smoothed edges only, 32 to 38 % of the ink at densities 1 to 3, where a
// text is drawn at the screen's pixels; 82 to 97 % where the 1x bitmap is
// enlarged and smoothed by the browser.
const double kMostMidTones = 0.5;
double midToneShare(const Snapshot& s)
{
    int ink = 0, mid = 0;
    for (const Rgb& p : s.pixels) {
        int l = p.luminance();
        if (l > 150) continue;
        ink++;
        mid += l > 40;
    }
    return ink ? double(mid) / ink : 1.0;
}

}  // namespace

// The question's texts on a dense screen: each is the question's font at
// the screen's density (its cell that many times 16 pixels high), in a
// canvas whose pixels are the screen's, and its ink is solid with thin
// edges, not a 1x bitmap smoothed up.
TEST_P(DensityQuestionTest, TextsAreDrawnAtTheScreensDensity)
{
    int density = GetParam();
    BrowserPage page;
    ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    ASSERT_TRUE(page.open("index.html", {{"scale", density}})) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kDrawMs)) << page.error;
    nlohmann::json texts = page.eval(
        "[...document.querySelectorAll('#question canvas.glyphs')].map((c) => {"
        " const b = c.getBoundingClientRect(); return [c.width, c.height, b.width, b.height]; })");
    ASSERT_TRUE(texts.is_array()) << page.error;
    ASSERT_EQ(texts.size(), 3u) << "the question's three texts are not drawn with the game's glyphs";
    for (const auto& t : texts) {
        EXPECT_EQ(t[1].get<int>(), 16 * density) << "the font's cell at this density";
        EXPECT_NEAR(t[2].get<double>() * density, t[0].get<double>(), 0.05) << "not one texel to a screen pixel";
        EXPECT_NEAR(t[3].get<double>() * density, t[1].get<double>(), 0.05) << "not one texel to a screen pixel";
    }
    Snapshot question = page.element("#question-text canvas.glyphs");
    ASSERT_TRUE(question.valid()) << page.error;
    double share = midToneShare(question);
    printf("density %d: %.1f %% of the question's ink in mid tones\n", density, 100 * share);
    EXPECT_LT(share, kMostMidTones) << "the question's text is smoothed: " << keepPicture(question);
    for (const std::string& problem : page.problems()) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(EachDensity, DensityQuestionTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Density" + std::to_string(info.param);
                         });
