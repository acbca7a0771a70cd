// Full screen's picture against the window's, scene by scene, on a wide
// screen (1920 x 1080, 16:9: bars left and right) and a tall one
// (1280 x 1024, 5:4: bars above and below). Full screen the game draws at
// the screen's own size, not a copy of the 800 x 600 picture, so the two
// are judged as a player sees them: the window's picture scaled to its
// place on the screen looks the same, the bars around it are black, the
// texts stand the right way up where they belong, and the lines are as
// thick beside the picture as in the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "fixture.h"
#include "picture_compare.h"
#include "scene_pictures.h"
#include "scenes.h"

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Where the picture lands on the screen: as high as the screen, or as wide,
// the other side rounded down, centred.
struct Place {
    double scale;
    int x, y, width, height;
};

Place placeOn(int width, int height)
{
    Place p;
    if (long(width) * 600 >= long(height) * 800) {
        p.scale = height / 600.0;
        p.height = height;
        p.width = int(std::floor(800 * p.scale));
    } else {
        p.scale = width / 800.0;
        p.width = width;
        p.height = int(std::floor(600 * p.scale));
    }
    p.x = (width - p.width) / 2;
    p.y = (height - p.height) / 2;
    return p;
}

// The window's picture as a linear copy scales it onto the screen pixel
// (sx, sy) of the place.
Rgb scaledAt(const Snapshot& s, const Place& p, int sx, int sy)
{
    double u = (sx - p.x + 0.5) / p.scale - 0.5, v = (sy - p.y + 0.5) / p.scale - 0.5;
    u = std::clamp(u, 0.0, 799.0);
    v = std::clamp(v, 0.0, 599.0);
    int x0 = int(u), y0 = int(v), x1 = std::min(x0 + 1, 799), y1 = std::min(y0 + 1, 599);
    double fu = u - x0, fv = v - y0;
    auto mix = [&](int Rgb::*c) {
        double top = s.at(x0, y0).*c * (1 - fu) + s.at(x1, y0).*c * fu;
        double bottom = s.at(x0, y1).*c * (1 - fu) + s.at(x1, y1).*c * fu;
        return int(std::lround(top * (1 - fv) + bottom * fv));
    };
    return Rgb{mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
}

// How much the texts darken each pixel: the picture without its texts
// against the picture with them, in luminance.
std::vector<double> inkOf(const Snapshot& drawn, const Snapshot& textless)
{
    std::vector<double> ink(size_t(drawn.width) * drawn.height);
    for (int y = 0; y < drawn.height; y++)
        for (int x = 0; x < drawn.width; x++)
            ink[size_t(y) * drawn.width + x] =
                std::abs(drawn.at(x, y).luminance() - textless.at(x, y).luminance());
    return ink;
}

// The full-screen ink brought back to the picture's own pixels: each
// picture pixel takes the mean of the screen pixels whose centres fall in it.
std::vector<double> inkInPicture(const std::vector<double>& screenInk, int screenWidth, const Place& p)
{
    std::vector<double> sum(800 * 600, 0.0), count(800 * 600, 0.0);
    for (int sy = p.y; sy < p.y + p.height; sy++)
        for (int sx = p.x; sx < p.x + p.width; sx++) {
            int x = std::min(int((sx - p.x + 0.5) / p.scale), 799), y = std::min(int((sy - p.y + 0.5) / p.scale), 599);
            sum[size_t(y) * 800 + x] += screenInk[size_t(sy) * screenWidth + sx];
            count[size_t(y) * 800 + x] += 1;
        }
    for (size_t i = 0; i < sum.size(); i++) sum[i] = count[i] > 0 ? sum[i] / count[i] : 0.0;
    return sum;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double n = double(a.size()), sa = 0, sb = 0;
    for (size_t i = 0; i < a.size(); i++) sa += a[i], sb += b[i];
    double ma = sa / n, mb = sb / n, ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); i++) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The mean length of the dark runs across lines in the rectangle
// [x0, x1) x [y0, y1): each run of pixels darker than the threshold along a
// row or a column, with lighter pixels at both of its ends, and no longer
// than a fill would be (longest). runs receives how many there were.
double meanLineRun(const Snapshot& s, int x0, int y0, int x1, int y1, int longest, int threshold, long& runs)
{
    long length = 0;
    runs = 0;
    auto scan = [&](int count, auto dark) {
        int run = 0;
        bool opened = false;
        for (int i = 0; i < count; i++) {
            if (dark(i)) {
                run++;
                continue;
            }
            if (opened && run > 0 && run <= longest) runs++, length += run;
            opened = true;
            run = 0;
        }
    };
    for (int y = y0; y < y1; y++) scan(x1 - x0, [&](int i) { return s.at(x0 + i, y).luminance() < threshold; });
    for (int x = x0; x < x1; x++) scan(y1 - y0, [&](int i) { return s.at(x, y0 + i).luminance() < threshold; });
    return runs > 0 ? double(length) / runs : 0.0;
}

class FullScreenPictureTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    XvfbDisplay xvfb;
    ScenePictures window, windowTextless, full, fullTextless;
    Place place;

    std::string folder;

    void SetUp() override
    {
        const ScreenCase& c = GetParam();
        place = placeOn(c.width, c.height);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(xvfb.start(c.width, c.height)) << "no display";
        folder = picturesFolderOf(runningTestName());
        std::string reason;
        ASSERT_TRUE(drawScenes(folder + "/window", Texts::Drawn, false, window, reason)) << reason;
        ASSERT_TRUE(drawScenes(folder + "/window-textless", Texts::LeftOut, false, windowTextless, reason)) << reason;
        ASSERT_TRUE(drawScenes(folder + "/full", Texts::Drawn, true, full, reason)) << reason;
        ASSERT_TRUE(drawScenes(folder + "/full-textless", Texts::LeftOut, true, fullTextless, reason)) << reason;
        for (auto& [name, s] : full) {
            ASSERT_EQ(s.width, c.width) << name;
            ASSERT_EQ(s.height, c.height) << name;
        }
    }

    // The pictures of a run that passed are not worth their disk space (a
    // quarter of a gigabyte at 1920 x 1080).
    void TearDown() override
    {
        std::error_code ignored;
        if (!HasFailure()) std::filesystem::remove_all(folder, ignored);
    }
};

bool inside(const Place& p, int sx, int sy)
{
    return sx >= p.x && sx < p.x + p.width && sy >= p.y && sy < p.y + p.height;
}

// Between the bars, the window's picture scaled linearly as a copy would
// scale it. Lines and the edges of shapes are drawn sharp at the screen's
// size where a copy blurs them over two pixels, so some edge pixels differ
// by more than 10 %: at most 1.04 % of the picture's pixels in a scene at
// 1920 x 1080 and 0.97 % at 1280 x 1024 (the menu with its results), none
// in the scenes without lines or texts. The bound is 1.5 %. Lines drawn
// at the window's width make 1.7 % differ on the menu and 2.0 % on the
// densest track; texts drawn upside down 2.3 % in the introduction.
const double kMostDifferingShare = 0.015;

TEST_P(FullScreenPictureTest, LooksLikeTheWindowsPictureScaled)
{
    const ScreenCase& c = GetParam();
    for (const Scene& scene : allScenes()) {
        SCOPED_TRACE(scene.name);
        const Snapshot& w = window[scene.name];
        const Snapshot& f = full[scene.name];
        int differing = 0;
        for (int sy = place.y; sy < place.y + place.height; sy++)
            for (int sx = place.x; sx < place.x + place.width; sx++)
                differing += channelDifference(f.at(sx, sy), scaledAt(w, place, sx, sy)) > kChannelTenth;
        double share = double(differing) / (place.width * place.height);
        printf("%-18s %7d pixels differ by more than 10 %% from the window's picture scaled (%.3f %%)\n",
               scene.name, differing, 100 * share);
        EXPECT_LE(share, kMostDifferingShare) << c.name << ", pictures kept in " << folder;
    }
}

// Whatever the scene, nothing but black around the picture: beside it on
// the wide screen, above and below it on the tall one.
TEST_P(FullScreenPictureTest, BarsAreBlack)
{
    const ScreenCase& c = GetParam();
    for (const Scene& scene : allScenes()) {
        SCOPED_TRACE(scene.name);
        const Snapshot& f = full[scene.name];
        int lit = 0;
        std::string first;
        for (int sy = 0; sy < c.height; sy++)
            for (int sx = 0; sx < c.width; sx++) {
                if (inside(place, sx, sy)) continue;
                Rgb p = f.at(sx, sy);
                if (!p.r && !p.g && !p.b) continue;
                if (!lit++) first = std::to_string(sx) + "," + std::to_string(sy);
            }
        EXPECT_EQ(lit, 0) << "bar pixels not black, the first at " << first << "; pictures kept in " << folder;
    }
}

// The texts' ink (what each picture shows beyond the same scene drawn
// without its texts), brought back to the picture's own pixels, against
// the window's: the two maps correlate by 0.946 to 0.980 in every scene
// with a text, at both sizes. Texts drawn upside down fall to 0.39 to 0.69,
// and texts whose top edge lies 3 screen pixels low fail too; the bound is
// 0.85.
const double kLeastInkCorrelation = 0.85;

TEST_P(FullScreenPictureTest, TextsStandUprightWhereTheyBelong)
{
    const ScreenCase& c = GetParam();
    int judged = 0;
    for (const Scene& scene : allScenes()) {
        SCOPED_TRACE(scene.name);
        std::vector<double> windowInk = inkOf(window[scene.name], windowTextless[scene.name]);
        std::vector<double> fullInk = inkInPicture(inkOf(full[scene.name], fullTextless[scene.name]), c.width, place);
        double windowTotal = 0, fullTotal = 0;
        for (double v : windowInk) windowTotal += v;
        for (double v : fullInk) fullTotal += v;
        if (windowTotal == 0) {
            EXPECT_EQ(fullTotal, 0) << "texts full screen where the window has none";
            continue;
        }
        judged++;
        double r = correlation(windowInk, fullInk);
        printf("%-18s the texts' ink correlates with the window's by %.3f\n", scene.name, r);
        EXPECT_GE(r, kLeastInkCorrelation) << "pictures kept in " << folder;
    }
    EXPECT_GE(judged, 10) << "the scenes show too few texts to judge";
}

// Lines are as thick beside the picture as in the window: across the dark
// runs of the scenes without their texts (darker than halfway from the
// scene's darkest pixel to white), the mean run full screen is the window's times the
// scale, by 0.85 to 1.04 in every scene of 500 runs and more. Lines drawn
// at the window's width come to 0.55 to 0.67 of it on the menu and the
// track. Scenes of few runs (the half-faded title, the veiled done page)
// are left out: their few lines lie near the threshold.
const double kThicknessLow = 0.8, kThicknessHigh = 1.25;
const long kFewestRuns = 500;

TEST_P(FullScreenPictureTest, LinesAsThickAsInTheWindowScaled)
{
    int judged = 0;
    for (const Scene& scene : allScenes()) {
        SCOPED_TRACE(scene.name);
        const Snapshot& w = windowTextless[scene.name];
        int threshold = (w.darkestLuminance(0, 0, 800, 600) + 255) / 2;
        long runs = 0, fullRuns = 0;
        double windowRun = meanLineRun(w, 0, 0, 800, 600, 12, threshold, runs);
        if (runs < kFewestRuns) continue;
        judged++;
        double fullRun = meanLineRun(fullTextless[scene.name], place.x, place.y, place.x + place.width,
                                     place.y + place.height, int(12 * place.scale), threshold, fullRuns);
        double ratio = fullRun / (windowRun * place.scale);
        printf("%-18s lines %.2f px in the window, %.2f px full screen at scale %.2f: %.3f\n", scene.name,
               windowRun, fullRun, place.scale, ratio);
        EXPECT_GE(ratio, kThicknessLow) << "pictures kept in " << folder;
        EXPECT_LE(ratio, kThicknessHigh) << "pictures kept in " << folder;
    }
    EXPECT_GE(judged, 10) << "the scenes show too few lines to judge";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FullScreenPictureTest,
    ::testing::Values(ScreenCase{"Wide1920x1080", 1920, 1080}, ScreenCase{"Tall1280x1024", 1280, 1024}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
