// Screens that are not one plain monitor, on Xorg's dummy driver: two
// monitors side by side, and the screen changing under full screen. The
// question and full screen take one monitor, the pointer's (or the
// primary), with the whole picture centred on it between black bars and
// nothing of the game on the other; when RandR changes the screen the
// window, the picture and the clicks follow. A display of two X screens
// (Xvfb's) has the game open on the screen that DISPLAY names.
#include "fixture.h"
#include "screen_picture.h"
#include "xorg.h"

#include <cstdlib>

namespace {

struct Area {
    int x, y, width, height;
};

std::string describe(const Geometry& g)
{
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" +
           std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

bool covers(const Geometry& g, const Area& a)
{
    return g.x == a.x && g.y == a.y && g.width == a.width && g.height == a.height;
}

Placement placement(const Area& a)
{
    return ::placement(a.x, a.y, a.width, a.height);
}

// Pixels of the rectangle that are not black.
int litPixels(const Snapshot& s, int x0, int y0, int x1, int y1)
{
    return s.countBelow(x0, y0, x1, y1, 256) - s.countBelow(x0, y0, x1, y1, 12);
}

class MonitorsTest : public GameWindowTest {
protected:
    XorgDisplay xorg;

    void TearDown() override
    {
        GameWindowTest::TearDown();
        xorg.stop();
    }

    // Xorg with the monitors lit, a connection to it, the pointer put down.
    void startServer(int width, int height, const std::vector<std::string>& monitors, int pointerX,
                     int pointerY)
    {
        std::string why;
        if (!xorg.start(width, height, monitors, why)) {
            if (geteuid() != 0) GTEST_SKIP() << why;
            FAIL() << why;
        }
        ASSERT_TRUE(x.open()) << "cannot connect to " << xorg.name;
        ASSERT_TRUE(xdotool({"mousemove", std::to_string(pointerX), std::to_string(pointerY)}));
    }

    Snapshot screen() { return x.grab(DefaultRootWindow(x.display)); }

    Snapshot waitForMenuOn(const Area& a)
    {
        Snapshot last;
        pollUntil([&] { return looksLikeMenu(last = unscale(screen(), placement(a))); }, kSettleMs, 40);
        return last;
    }

    // The question answered into full screen; the game's window, once it
    // covers the monitor.
    Window answerIntoFullScreenOn(const Area& a)
    {
        Window w = answerQuestion("Return");
        if (!w) return 0;
        focus(x, w);
        EXPECT_TRUE(pollUntil([&] {
            Window shown = x.findWindow(kGameCaption);
            return shown && covers(x.geometry(w = shown), a);
        }, kSettleMs)) << "the window is " << describe(x.geometry(w)) << "; output:\n" << game.output();
        return w;
    }

    // The whole menu on the monitor, filling it as far as the picture's
    // shape allows, black bars around it, and nothing lit on the screen
    // outside the monitor.
    void expectMenuOnlyOn(const Area& a)
    {
        Snapshot menu = waitForMenuOn(a);
        ASSERT_TRUE(looksLikeMenu(menu)) << "the whole menu is not on the monitor: "
                                         << keepPicture(screen());
        Placement p = placement(a);
        int left = int(p.left), top = int(p.top);
        int right = int(p.left + 800 * p.scale), bottom = int(p.top + 600 * p.scale);
        Snapshot whole = screen();
        // The bars, two pixels clear of the picture's edge.
        EXPECT_EQ(litPixels(whole, a.x, a.y, left - 2, a.y + a.height), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, right + 2, a.y, a.x + a.width, a.y + a.height), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, a.x, a.y, a.x + a.width, top - 2), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, a.x, bottom + 2, a.x + a.width, a.y + a.height), 0) << keepPicture(whole);
        // The menu's pale fill reaches the picture's four corners.
        for (int cx : {left + 3, right - 13})
            for (int cy : {top + 3, (top + bottom) / 2}) {
                SCOPED_TRACE(std::to_string(cx) + ", " + std::to_string(cy));
                EXPECT_GT(whole.medianLuminance(cx, cy, cx + 10, cy + 10), 200) << keepPicture(whole);
            }
        // Everything of the screen off the monitor stays black.
        EXPECT_EQ(litPixels(whole, 0, 0, whole.width, a.y), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, 0, 0, a.x, whole.height), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, a.x + a.width, 0, whole.width, whole.height), 0) << keepPicture(whole);
        EXPECT_EQ(litPixels(whole, 0, a.y + a.height, whole.width, whole.height), 0) << keepPicture(whole);
    }

    // Stage 5's square is centred on (642, 232) of the picture: a click on
    // its place on the monitor starts it. A click the game missed under
    // load, or one that only focused the window, is repeated.
    void expectClickStartsStageFive(const Area& a)
    {
        Placement p = placement(a);
        std::string sx = std::to_string(int(p.left + 642.5 * p.scale));
        std::string sy = std::to_string(int(p.top + 232.5 * p.scale));
        Snapshot intro;
        for (int attempt = 0; attempt < 3 && !looksLikeIntro(intro); attempt++) {
            xdotool({"mousemove", "--screen", std::to_string(DefaultScreen(x.display)), sx, sy,
                     "sleep", "0.1", "mousedown", "1", "sleep", "0.12", "mouseup", "1"});
            pollUntil([&] { return looksLikeIntro(intro = unscale(screen(), placement(a))); }, 3000, 40);
        }
        if (!looksLikeIntro(intro))
            pollUntil([&] { return looksLikeIntro(intro = unscale(screen(), placement(a))); }, kSettleMs, 40);
        EXPECT_TRUE(looksLikeIntro(intro)) << "the click started no level: " << keepPicture(screen());
    }
};

const Area kLeft = {0, 0, 1920, 1080};
const Area kRight = {1920, 0, 1280, 1024};

struct PointerCase {
    const char* name;
    Area monitor;   // the one the pointer is on
    Area other;
};

void PrintTo(const PointerCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorsSideBySide : public MonitorsTest, public ::testing::WithParamInterface<PointerCase> {};

// A 1920 x 1080 monitor, the primary, and a 1280 x 1024 one to its right,
// without a window manager: the question opens in the middle of the
// pointer's monitor, and full screen covers that monitor alone.
TEST_P(MonitorsSideBySide, QuestionAndFullScreenTakeThePointersMonitor)
{
    const PointerCase& c = GetParam();
    startServer(3200, 1080, {"1920x1080+0+0", "1280x1024+1920+0"},
                c.monitor.x + c.monitor.width / 2, c.monitor.y + c.monitor.height / 3);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    Window dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << "no question";
    Geometry g;
    auto centred = [&](const Geometry& d) {
        return d.width > 0 && std::abs(2 * (d.x - c.monitor.x) + d.width - c.monitor.width) <= 4 &&
               std::abs(2 * (d.y - c.monitor.y) + d.height - c.monitor.height) <= 4;
    };
    EXPECT_TRUE(pollUntil([&] { return x.isViewable(dialog) && centred(g = x.geometry(dialog)); },
                          kSettleMs))
        << "the question is " << describe(g);

    Window w = answerIntoFullScreenOn(c.monitor);
    if (HasFailure() || !w) return;
    expectMenuOnlyOn(c.monitor);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive(c.monitor);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, MonitorsSideBySide,
    ::testing::Values(PointerCase{"OnTheRightMonitor", kRight, kLeft},
                      PointerCase{"OnThePrimary", kLeft, kRight}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// How the screen changes under the full-screen game.
struct ChangeCase {
    const char* name;
    std::vector<std::string> monitors;
    Area before;
    std::vector<std::string> change;   // the xrandr command
    Area after;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorsScreenChange : public MonitorsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MonitorsScreenChange, WindowPictureAndClicksFollow)
{
    const ChangeCase& c = GetParam();
    startServer(3200, 1080, c.monitors, c.before.x + c.before.width / 2, c.before.y + 100);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    Window w = answerIntoFullScreenOn(c.before);
    if (HasFailure() || !w) return;
    expectMenuOnlyOn(c.before);
    if (HasFatalFailure()) return;

    ASSERT_EQ(runProgram(c.change, 20000), 0) << "xrandr did not change the screen";
    EXPECT_TRUE(pollUntil([&] { return covers(x.geometry(w), c.after); }, kSettleMs))
        << "the window is " << describe(x.geometry(w)) << " after the change";
    expectMenuOnlyOn(c.after);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive(c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MonitorsScreenChange,
    ::testing::Values(
        ChangeCase{"SizeSetSmaller", {"1920x1080+0+0"}, kLeft, {"xrandr", "-s", "1280x1024"},
                   {0, 0, 1280, 1024}},
        ChangeCase{"SizeSetLarger", {"1280x1024+0+0"}, {0, 0, 1280, 1024}, {"xrandr", "-s", "1920x1080"},
                   kLeft},
        ChangeCase{"ItsMonitorTurnedOff", {"1920x1080+0+0", "1280x1024+1920+0"}, kRight,
                   {"xrandr", "--output", "DUMMY1", "--off"}, kLeft}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Xvfb with two X screens, 1920 x 1080 and 1280 x 1024, and DISPLAY naming
// the second: the question and the full-screen game open there, sized for
// it, and nothing of the game shows on the first.
TEST_F(MonitorsTest, TheSecondXScreenGetsTheGame)
{
    ASSERT_TRUE(xvfb.start(1920, 1080, {"-screen", "1", "1280x1024x24"})) << "no display";
    std::string first = xvfb.name + ".0", second = xvfb.name + ".1";
    setenv("DISPLAY", second.c_str(), 1);
    ASSERT_TRUE(x.open()) << "cannot connect to " << second;
    ASSERT_EQ(DefaultScreen(x.display), 1);
    XSession other;
    setenv("DISPLAY", first.c_str(), 1);
    ASSERT_TRUE(other.open()) << "cannot connect to " << first;
    setenv("DISPLAY", second.c_str(), 1);

    const Area screen1 = {0, 0, 1280, 1024};
    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    Window dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << "no question on screen 1; on screen 0: "
                          << (other.findWindow(kDialogTitle) ? "the question" : "nothing");
    Geometry g;
    EXPECT_TRUE(pollUntil([&] {
        g = x.geometry(dialog);
        return g.width > 0 && std::abs(2 * g.x + g.width - 1280) <= 4 && std::abs(2 * g.y + g.height - 1024) <= 4;
    }, kSettleMs)) << "the question is " << describe(g);

    Window w = answerIntoFullScreenOn(screen1);
    EXPECT_EQ(other.findWindow(kGameCaption), 0u) << "the game opened on screen 0 too";
    if (HasFailure() || !w) return;
    expectMenuOnlyOn(screen1);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive(screen1);
}

}  // namespace
