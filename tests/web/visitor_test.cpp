// The browser game as visitors meet it on other screens than a desktop's:
// a phone's touch screen upright and sideways, windows smaller than the
// picture, a dense screen. Every test fails on any console error or failed
// request of the page, and waits for states, never for a time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game_page.h"

namespace {

// Stage 2's square is centred on (157, 232) of the picture, stage 5's on
// (642, 232); a place on the picture away from any stage or button.
const int kStageTwoX = 157, kStageFiveX = 642, kStageY = 232;
const int kOpenX = 400, kOpenY = 300;

// The selected stage told by its row of small pentagons along y = 400.
bool showsStageTwo(const Snapshot& s)
{
    return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 600) && !rowPentagonAt(s, 400);
}

bool showsStageFive(const Snapshot& s)
{
    if (!looksLikeMenu(s)) return false;
    for (int cx : {200, 300, 400, 500, 600})
        if (!rowPentagonAt(s, cx)) return false;
    return !rowPentagonAt(s, 250) && !rowPentagonAt(s, 350);
}

class Box {
public:
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool overlaps(const Box& o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
};

// An element's box in the page's viewport, and the viewport's own.
Box boxOf(BrowserPage& page, const std::string& selector)
{
    nlohmann::json r = page.eval("(() => { const b = document.querySelector('" + selector +
                                 "').getBoundingClientRect();"
                                 " return [b.left, b.top, b.width, b.height]; })()");
    Box b;
    if (!r.is_array() || r.size() != 4) return b;
    b.left = r[0], b.top = r[1], b.width = r[2], b.height = r[3];
    return b;
}

Box viewportOf(BrowserPage& page)
{
    nlohmann::json r = page.eval("[innerWidth, innerHeight]");
    Box b;
    if (r.is_array() && r.size() == 2) b.width = r[0], b.height = r[1];
    return b;
}

bool inside(const Box& inner, const Box& outer)
{
    const double slack = 0.5;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

// Nothing of the page reaches beyond its window: nothing to scroll to.
const char* const kNothingToScroll =
    "document.documentElement.scrollWidth <= innerWidth && document.documentElement.scrollHeight <= innerHeight"
    " && document.body.scrollWidth <= innerWidth && document.body.scrollHeight <= innerHeight";

struct Phone {
    const char* name;
    int width, height;   // CSS pixels
    int holdMs;          // how long each finger rests
};

void PrintTo(const Phone& phone, std::ostream* out)
{
    *out << phone.name;
}

class VisitorTouchTest : public BrowserGameTest, public ::testing::WithParamInterface<Phone> {
protected:
    // The rests a tap is tried with until its effect shows: a tap of no
    // time is tried once, since the page holds it for the game whatever
    // the load; a resting finger again, resting longer.
    std::vector<int> rests() const
    {
        if (GetParam().holdMs == 0) return {0};
        return {GetParam().holdMs, 400, 1000};
    }

    // A tap on the picture, again and longer while its effect does not show.
    bool tapUntil(int x, int y, const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        for (int hold : rests()) {
            EXPECT_TRUE(page.tapAt(x, y, hold)) << page.error;
            last = waitForPicture(test, rests().size() > 1 ? kSettleMs / 3 : kSettleMs);
            if (test(last)) return true;
        }
        ADD_FAILURE() << "after tapping (" << x << ", " << y << ") the canvas shows " << keepPicture(last);
        return false;
    }

    bool tapButtonUntil(const std::string& selector, const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        for (int hold : rests()) {
            EXPECT_TRUE(page.tap(selector, hold)) << page.error;
            last = waitForPicture(test, rests().size() > 1 ? kSettleMs / 3 : kSettleMs);
            if (test(last)) return true;
        }
        ADD_FAILURE() << "after tapping " << selector << " the canvas shows " << keepPicture(last);
        return false;
    }
};

}  // namespace

// A whole level played by fingers on a phone's touch screen, upright and
// sideways: the question answered by a tap, stage 2 started by a tap on
// it, the introduction left and three pieces placed by taps on the
// picture, the drive started by the Drive button and its first bounce
// heard, and back to the menu by the Menu button. The question fits the
// screen; the picture is whole on it and nothing scrolls; the level's
// buttons are at least 48 px, outside the picture, and shown only in a
// level once the page was touched. One phone taps for 0 ms, down and up at
// once, which the page still holds until the game's next frame.
TEST_P(VisitorTouchTest, PlaysALevelByTouch)
{
    const Phone& phone = GetParam();
    ASSERT_TRUE(openAtQuestion({{"width", phone.width}, {"height", phone.height}, {"scale", 3}, {"touch", true}}));
    Box view = viewportOf(page);
    EXPECT_EQ(view.width, phone.width);
    for (const char* button : {"#yes", "#no", "#question"})
        EXPECT_TRUE(inside(boxOf(page, button), view)) << button << " is not wholly on the screen";
    EXPECT_EQ(page.eval("getComputedStyle(document.getElementById('controls')).display"), "none")
        << "the buttons show before the page was touched";

    ASSERT_TRUE(page.tap("#no", phone.holdMs)) << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    EXPECT_EQ(page.eval("!!document.fullscreenElement"), false);

    Box canvas = boxOf(page, "#canvas");
    EXPECT_TRUE(inside(canvas, view)) << "the picture is cut off: " << canvas.left << "," << canvas.top << " "
                                      << canvas.width << " x " << canvas.height;
    EXPECT_NEAR(canvas.width * 3, canvas.height * 4, 1.0) << "not 4:3";
    EXPECT_NEAR(std::max(canvas.width / 800, canvas.height / 600),
                std::min((view.width - (phone.width > phone.height ? 72 : 0)) / 800,
                         (view.height - (phone.width > phone.height ? 0 : 100)) / 600),
                0.01)
        << "the picture is not as large as the screen holds beside the buttons";
    EXPECT_EQ(page.eval(kNothingToScroll), true);
    EXPECT_EQ(page.eval("getComputedStyle(document.getElementById('drive')).visibility"), "hidden")
        << "the level's buttons show on the menu";
    EXPECT_EQ(page.eval("!document.getElementById('turn').hidden"), phone.height > phone.width)
        << "the hint to turn the screen";

    ASSERT_TRUE(tapUntil(kStageTwoX, kStageY, looksLikeIntro)) << "a tap on stage 2 did not start it";
    for (const char* button : {"#drive", "#again", "#back"}) {
        Box b = boxOf(page, button);
        EXPECT_GE(b.width, 48) << button;
        EXPECT_GE(b.height, 48) << button;
        EXPECT_TRUE(inside(b, view)) << button << " is not wholly on the screen";
        EXPECT_FALSE(b.overlaps(canvas)) << button << " lies on the picture";
        EXPECT_EQ(page.eval(std::string("getComputedStyle(document.querySelector('") + button + "')).visibility"),
                  "visible")
            << button;
    }
    Box drive = boxOf(page, "#drive");
    if (phone.width > phone.height) {
        EXPECT_GE(drive.left, canvas.right()) << "the buttons are not beside the picture";
    } else {
        EXPECT_GE(drive.top, canvas.bottom()) << "the buttons are not below the picture";
    }

    ASSERT_TRUE(tapUntil(kOpenX, kOpenY, looksLikeBuild)) << "a tap did not leave the introduction";
    ownPixels = true;
    int start = countBudgetBars(picture());
    EXPECT_EQ(start, 247) << "a new track has room for 247 more points";
    for (int piece = 0; piece < 3; piece++) {
        int before = countBudgetBars(picture());
        Snapshot after;
        for (int hold : rests()) {
            ASSERT_TRUE(page.tapAt(kOpenX, kOpenY, hold)) << page.error;
            after = waitForPicture([&](const Snapshot& s) { return countBudgetBars(s) < before; }, kSettleMs / 3);
            if (countBudgetBars(after) < before) break;
        }
        EXPECT_EQ(countBudgetBars(after), before - 1) << "piece " << piece;
    }
    ownPixels = false;

    EXPECT_EQ(page.eval("window.glidonautTestTap.loud.length"), 0) << "sound before the drive started";
    double driveStart = page.eval("performance.now()").get<double>();
    ASSERT_TRUE(tapButtonUntil("#drive", looksLikeDriving)) << "the Drive button did not start the drive";
    EXPECT_TRUE(page.waitFor("window.glidonautTestTap.loud.some((l) => l.at > " + std::to_string(driveStart) + ")",
                             kAppearMs))
        << "no bounce was heard";

    ASSERT_TRUE(tapButtonUntil("#back", looksLikeMenu)) << "the Menu button did not lead back to the menu";
    Snapshot back = waitForPicture(showsStageTwo);
    EXPECT_TRUE(showsStageTwo(back)) << "the menu does not show stage 2 selected: " << keepPicture(back);
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "") << "the Menu button ended the game";
}

INSTANTIATE_TEST_SUITE_P(EachPhone, VisitorTouchTest,
                         ::testing::Values(Phone{"UprightTapsOfNoTime", 390, 844, 0},
                                           Phone{"SidewaysTapsResting", 844, 390, 150},
                                           Phone{"NarrowUpright", 320, 568, 0}),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name); });

namespace {

struct SmallWindow {
    const char* name;
    int width, height;
};

void PrintTo(const SmallWindow& w, std::ostream* out)
{
    *out << w.name;
}

class VisitorSmallWindowTest : public BrowserGameTest, public ::testing::WithParamInterface<SmallWindow> {};

}  // namespace

// In a window smaller than the picture the whole picture is on the page,
// 4:3 and centred, as large as the window holds, and nothing scrolls; a
// click on stage 5 of the smaller picture starts stage 5.
TEST_P(VisitorSmallWindowTest, PictureFitsAndTheClickFindsItsStage)
{
    const SmallWindow& w = GetParam();
    ASSERT_TRUE(openAtMenu({{"width", w.width}, {"height", w.height}}));
    Box view = viewportOf(page), canvas = boxOf(page, "#canvas");
    EXPECT_TRUE(inside(canvas, view)) << canvas.left << "," << canvas.top << " " << canvas.width << " x "
                                      << canvas.height << " on " << view.width << " x " << view.height;
    EXPECT_NEAR(canvas.width * 3, canvas.height * 4, 1.0);
    EXPECT_NEAR(std::min(view.width / canvas.width, view.height / canvas.height), 1.0, 0.01)
        << "not as large as the window holds";
    EXPECT_NEAR(canvas.left * 2 + canvas.width, view.width, 2.0) << "not centred across";
    EXPECT_NEAR(canvas.top * 2 + canvas.height, view.height, 2.0) << "not centred down";
    EXPECT_EQ(page.eval(kNothingToScroll), true);

    ownPixels = true;
    ASSERT_TRUE(page.clickAt(kStageFiveX, kStageY)) << page.error;
    Snapshot intro = waitForPicture(looksLikeIntro);
    ASSERT_TRUE(looksLikeIntro(intro)) << "a click on stage 5 did not start a level: " << keepPicture(intro);
    ASSERT_TRUE(pressUntil("Escape", looksLikeMenu));
    Snapshot menu = waitForPicture(showsStageFive);
    EXPECT_TRUE(showsStageFive(menu)) << "the level was not stage 5's: " << keepPicture(menu);
}

INSTANTIATE_TEST_SUITE_P(EachWindow, VisitorSmallWindowTest,
                         ::testing::Values(SmallWindow{"Low", 800, 500}, SmallWindow{"Small", 640, 480}),
                         [](const ::testing::TestParamInfo<SmallWindow>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A place on the picture in the picture's pixels, and a finger's offset
// from it in CSS pixels of the page.
struct FingerCase {
    const char* name;
    double x, y;             // the target's centre on the picture
    double offsetX, offsetY; // where the finger lands from it, CSS px
    const char* picks;       // "stage 2", "stage 5", "random" or "nothing"
};

const double kRandomButtonX = (642 + 795) / 2.0, kRandomButtonY = (575 + 595) / 2.0;

class VisitorFingerTest : public BrowserGameTest {
protected:
    int framesRun() { return page.eval("window.glidonautTestCalls.animationFrames").get<int>(); }

    // The menu stays as it is for 120 of the game's frames, each of them
    // 6 ms at least: longer than any change of screen takes to begin.
    bool menuStays()
    {
        int frames = framesRun();
        EXPECT_TRUE(page.waitFor("window.glidonautTestCalls.animationFrames > " + std::to_string(frames + 120),
                                 kSettleMs))
            << page.error;
        Snapshot after = picture();
        EXPECT_TRUE(looksLikeMenu(after)) << "the menu is gone: " << keepPicture(after);
        return looksLikeMenu(after);
    }

    bool tapAtPagePoint(double x, double y)
    {
        page.call({{"cmd", "tap"}, {"pageX", x}, {"pageY", y}, {"holdMs", 0}});
        return page.error.empty();
    }
};

}  // namespace

// On a 360 x 640 phone the picture is 360 CSS px wide, a stage's square 18
// px across and the random button 9 px high. A finger that lands within
// about 24 CSS px of a stage's centre, or within 48 px high of the random
// button, picks it, where the picture's exact squares (the mouse's) would
// miss by far; a finger far from them all picks nothing. The question's
// No answers a finger 24 px below its centre, 11 px below the button drawn
// (farther than Chromium's own fuzzy aiming of a tap reaches). The
// page has kept the level's buttons' room from the start: the first touch
// does not move the picture.
TEST_F(VisitorFingerTest, AFingerNearATargetPicksIt)
{
    ASSERT_TRUE(openAtQuestion({{"width", 360}, {"height", 640}, {"scale", 2}, {"touch", true}}));
    Box before = boxOf(page, "#canvas");
    Box no = boxOf(page, "#no");
    ASSERT_TRUE(tapAtPagePoint(no.left + no.width / 2, no.top + no.height / 2 + 24)) << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << "a finger just below No did not answer it: " << keepPicture(menu);
    EXPECT_EQ(page.eval("!!document.fullscreenElement"), false) << "the finger answered Yes";
    Box after = boxOf(page, "#canvas");
    EXPECT_EQ(page.eval("document.documentElement.classList.contains('touched')"), true);
    EXPECT_NEAR(after.left, before.left, 0.01) << "the first touch moved the picture";
    EXPECT_NEAR(after.top, before.top, 0.01) << "the first touch moved the picture";
    EXPECT_NEAR(after.width, before.width, 0.01) << "the first touch resized the picture";
    ASSERT_NEAR(after.width, 360, 0.5);

    const double perCssPixel = 800 / after.width;
    const FingerCase cases[] = {
        {"right of stage 2 and above it", 157, 232, 16, -12, "stage 2"},
        {"below stage 5", 642, 232, 0, 20, "stage 5"},
        {"above the random button", kRandomButtonX, kRandomButtonY, 0, -20, "random"},
        {"far right of stage 1", 100, 349, 40, 0, "nothing"},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.name);
        int x = int(c.x + c.offsetX * perCssPixel), y = int(c.y + c.offsetY * perCssPixel);
        ASSERT_TRUE(page.tapAt(x, y)) << page.error;
        std::string picks = c.picks;
        if (picks == "nothing") {
            menuStays();
            continue;
        }
        Snapshot intro = waitForPicture(looksLikeIntro);
        ASSERT_TRUE(looksLikeIntro(intro)) << "the finger at (" << x << ", " << y << ") picked nothing: "
                                           << keepPicture(intro);
        ASSERT_TRUE(pressUntil("Escape", looksLikeMenu));
        if (picks == "stage 2") {
            Snapshot back = waitForPicture(showsStageTwo);
            EXPECT_TRUE(showsStageTwo(back)) << "another stage than 2: " << keepPicture(back);
        } else if (picks == "stage 5") {
            Snapshot back = waitForPicture(showsStageFive);
            EXPECT_TRUE(showsStageFive(back)) << "another stage than 5: " << keepPicture(back);
        }
    }
}

// The mouse keeps the game's exact squares: a click two pixels right of
// stage 2's square, where a finger would pick the stage, picks nothing.
TEST_F(VisitorFingerTest, TheMouseKeepsTheExactSquares)
{
    ASSERT_TRUE(openAtMenu());
    ASSERT_TRUE(page.clickAt(157 + 22, 232)) << page.error;
    menuStays();
    Snapshot menu = picture();
    EXPECT_FALSE(showsStageTwo(menu)) << "the click beside stage 2 chose it: " << keepPicture(menu);
}

// Sideways on a notched phone (844 x 390, the notch's 47 px on both sides
// and the home indicator's 21 px at the bottom, emulated by the browser's
// own safe-area override) the picture and the level's buttons stay within
// the safe area, the picture as large as the rest holds.
TEST_F(VisitorFingerTest, PictureAndButtonsKeepClearOfTheNotch)
{
    ASSERT_TRUE(openAtQuestion({{"width", 844}, {"height", 390}, {"scale", 3}, {"touch", true}}));
    nlohmann::json insets = {{"top", 0}, {"left", 47}, {"right", 47}, {"bottom", 21}};
    ASSERT_TRUE(page.call({{"cmd", "devtools"},
                           {"method", "Emulation.setSafeAreaInsetsOverride"},
                           {"params", {{"insets", insets}}}}) != nullptr)
        << page.error;
    Box safe;
    safe.left = 47, safe.top = 0, safe.width = 844 - 94, safe.height = 390 - 21;
    ASSERT_TRUE(page.waitFor("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " return r.bottom <= 369.5 && r.left >= 46.5; })()",
                             kSettleMs))
        << "the picture does not keep clear of the safe area: " << boxOf(page, "#canvas").left << ","
        << boxOf(page, "#canvas").top << " " << boxOf(page, "#canvas").width << " x "
        << boxOf(page, "#canvas").height;
    ASSERT_TRUE(page.tap("#no")) << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << keepPicture(menu);
    Box canvas = boxOf(page, "#canvas");
    EXPECT_TRUE(inside(canvas, safe)) << canvas.left << "," << canvas.top << " " << canvas.width << " x "
                                      << canvas.height;
    EXPECT_NEAR(canvas.height, 369, 0.5) << "the picture is not as large as the safe area holds";

    ASSERT_TRUE(page.tapAt(157, 232)) << page.error;
    Snapshot intro = waitForPicture(looksLikeIntro);
    ASSERT_TRUE(looksLikeIntro(intro)) << keepPicture(intro);
    for (const char* button : {"#drive", "#again", "#back"}) {
        Box b = boxOf(page, button);
        EXPECT_TRUE(inside(b, safe)) << button << " at " << b.left << "," << b.top << " lies in the notch";
        EXPECT_FALSE(b.overlaps(canvas)) << button << " lies on the picture";
    }
}

namespace {

class VisitorTabletTest : public VisitorTouchTest {};

}  // namespace

// On a tablet in full screen, upright and sideways, each of the level's
// buttons takes its finger and does what it says (Drive drives, Start
// again goes back to building, Menu leads to the menu) without a word on
// the console: a touch the browser will not let the page cancel is left
// alone, not refused with "Ignored attempt to cancel a touchstart…",
// which the fixture counts as a failure.
TEST_P(VisitorTabletTest, PageButtonsTakeFingersQuietly)
{
    const Phone& tablet = GetParam();
    ASSERT_TRUE(openAtQuestion({{"width", tablet.width}, {"height", tablet.height}, {"scale", 2}, {"touch", true}}));
    ASSERT_TRUE(page.tap("#yes", tablet.holdMs)) << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    ASSERT_EQ(page.eval("!!document.fullscreenElement"), true);

    ASSERT_TRUE(tapUntil(kStageTwoX, kStageY, looksLikeIntro)) << "a tap on stage 2 did not start it";
    ASSERT_TRUE(tapUntil(kOpenX, kOpenY, looksLikeBuild)) << "a tap did not leave the introduction";
    ASSERT_TRUE(tapButtonUntil("#drive", looksLikeDriving)) << "the Drive button did not start the drive";
    ASSERT_TRUE(tapButtonUntil("#again", looksLikeBuild)) << "the Start again button did not stop the drive";
    ASSERT_TRUE(tapButtonUntil("#back", looksLikeMenu)) << "the Menu button did not lead back to the menu";
}

INSTANTIATE_TEST_SUITE_P(EachTablet, VisitorTabletTest,
                         ::testing::Values(Phone{"UprightTapsOfNoTime", 768, 1024, 0},
                                           Phone{"SidewaysTapsResting", 1024, 768, 150}),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name); });
