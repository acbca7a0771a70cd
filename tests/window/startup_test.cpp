// Start-up and shutdown of the real game: the full-screen question, the
// window it leads to, the title fade, the ways out and the missing data
// folder.
#include "data_files.h"
#include "fixture.h"

#include <chrono>
#include <sstream>

namespace {

// The question window is drawn by the game itself; its buttons sit side by
// side in the lowest band of content, Yes on the left and No on the right.
// Finds that band and returns the middle of each group of columns with
// content in it, in window coordinates, from left to right.
struct Point {
    int x, y;
};

std::vector<Point> findButtons(const Snapshot& s)
{
    std::vector<Point> buttons;
    if (!s.valid()) return buttons;
    Rgb background = s.at(1, 1);
    auto differs = [&](const Rgb& p) {
        return std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                   std::abs(p.b - background.b) > 60;
    };
    auto rowHasContent = [&](int y) {
        for (int x = 3; x < s.width - 3; x++)
            if (differs(s.at(x, y))) return true;
        return false;
    };

    int bottom = s.height - 4;
    while (bottom > 0 && !rowHasContent(bottom)) bottom--;
    int top = bottom;
    while (top > 0 && rowHasContent(top - 1)) top--;
    if (bottom <= 0) return buttons;

    // Groups of columns with content inside the band, split where gaps are
    // wide.
    int groupLeft = -1, lastContent = -100;
    for (int x = 3; x <= s.width - 3; x++) {
        bool content = false;
        for (int y = top; y <= bottom && x < s.width - 3 && !content; y++) content = differs(s.at(x, y));
        if (content && x - lastContent > 12) {
            if (groupLeft >= 0) buttons.push_back({(groupLeft + lastContent) / 2, (top + bottom) / 2});
            groupLeft = x;
        }
        if (content) lastContent = x;
    }
    if (groupLeft >= 0) buttons.push_back({(groupLeft + lastContent) / 2, (top + bottom) / 2});
    return buttons;
}

}  // namespace

class StartupTest : public GameWindowTest {};

TEST_F(StartupTest, QuestionComesFirstTitledAndHoldingTheFocus)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForDialog(), 0u);
    EXPECT_EQ(x.findWindow(kGameCaption), 0u) << "the game window opened before the answer";
    bool focused = pollUntil([&] { return questionHasFocus(); }, 10000);
    Window other = x.focusWindow();
    EXPECT_TRUE(focused) << "the question does not take the keyboard focus; it is on window "
                         << other << " \"" << x.windowName(other) << "\"";
    EXPECT_TRUE(pollUntil([&] { return x.findWindows(kDialogTitle).size() == 1; }, kSettleMs))
        << x.findWindows(kDialogTitle).size() << " windows show the question";
}

enum class AnswerBy { EscapeKey, ClickOnNo, ReturnKey, ClickOnYes, CloseButton };

struct AnswerCase {
    const char* name;
    AnswerBy answer;
    bool fullScreen;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupAnswerTest : public GameWindowTest, public ::testing::WithParamInterface<AnswerCase> {};

// A display exactly as large as the game's mode, which the window covers
// either way; only a full-screen window asks the desktop for full screen.
TEST_P(StartupAnswerTest, AnswerChoosesWindowOrFullScreen)
{
    const AnswerCase& c = GetParam();
    launch(DataFolder::Linked, 800, 600);
    ASSERT_FALSE(HasFatalFailure());

    Window w = 0;
    switch (c.answer) {
    case AnswerBy::EscapeKey:
        w = answerQuestion("Escape");
        break;
    case AnswerBy::ReturnKey:
        w = answerQuestion("Return");
        break;
    case AnswerBy::ClickOnNo:
    case AnswerBy::ClickOnYes: {
        ASSERT_NE(waitForDialog(), 0u);
        Window dialog = 0;
        Snapshot picture;
        pollUntil([&] {
            dialog = x.findWindow(kDialogTitle);
            picture = x.grab(dialog);
            return findButtons(picture).size() == 2;
        }, kSettleMs);
        std::vector<Point> buttons = findButtons(picture);
        ASSERT_EQ(buttons.size(), 2u) << "no two buttons in " << keepPicture(picture);
        Point button = c.answer == AnswerBy::ClickOnYes ? buttons[0] : buttons[1];
        clickAt(dialog, button.x, button.y);
        w = waitForGameWindow();
        break;
    }
    case AnswerBy::CloseButton:
        // Sent to whichever window shows the question, until the game's
        // window is there.
        ASSERT_NE(waitForDialog(), 0u);
        pollUntil([&] {
            if (Window dialog = x.findWindow(kDialogTitle)) x.sendClose(dialog);
            return (w = x.findWindow(kGameCaption)) != 0;
        }, kAppearMs, 200);
        if (!w) w = waitForGameWindow();
        break;
    }
    ASSERT_NE(w, 0u);
    Geometry g = x.geometry(w);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    // The request for full screen goes out while the window opens, well
    // before the menu shows.
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the game did not reach its menu";
    EXPECT_EQ(x.askedForFullScreen(w), c.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Question, StartupAnswerTest,
    ::testing::Values(AnswerCase{"EscapeIsNo", AnswerBy::EscapeKey, false},
                      AnswerCase{"ClickOnNo", AnswerBy::ClickOnNo, false},
                      AnswerCase{"ReturnIsYes", AnswerBy::ReturnKey, true},
                      AnswerCase{"ClickOnYes", AnswerBy::ClickOnYes, true},
                      AnswerCase{"ClosedUnanswered", AnswerBy::CloseButton, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, WindowHasCaptionIconNameAndSize)
{
    // The names are all given while the window opens, so by the time the
    // menu shows they are there to read.
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    EXPECT_EQ(x.windowName(w), kGameCaption);
    EXPECT_EQ(x.iconName(w), "icon");
    Geometry g = x.geometry(w);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    EXPECT_FALSE(x.askedForFullScreen(w));
}

// The title comes up from black to the white menu background; the samples
// rise, pass through grey and end on the menu picture.
TEST_F(StartupTest, TitleFadesUpFromBlackIntoTheMenu)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerQuestion("Escape");
    ASSERT_NE(w, 0u);

    // Only the fill is sampled during the fade, so that samples come fast.
    std::vector<int> levels;
    pollUntil([&] {
        Snapshot fill = x.grab(w, 340, 215, 120, 70);
        if (fill.valid()) levels.push_back(menuBackgroundLuminance(fill));
        return !levels.empty() && levels.back() >= 235;
    }, kSettleMs, 5);
    Snapshot last = waitForPicture(w, looksLikeMenu);

    std::ostringstream seen;
    for (int l : levels) seen << l << " ";
    SCOPED_TRACE("background luminance over time: " + seen.str());
    ASSERT_FALSE(levels.empty());
    EXPECT_LT(levels.front(), 150) << "the first picture is already bright";
    bool grey = false;
    for (int l : levels) grey = grey || (l > 10 && l < 232);
    EXPECT_TRUE(grey) << "no grey step between black and white";
    for (size_t i = 1; i < levels.size(); i++)
        EXPECT_GE(levels[i], levels[i - 1] - 25) << "the fade went darker at sample " << i;
    EXPECT_GE(levels.back(), 235);
    EXPECT_TRUE(looksLikeMenu(last));
}

namespace {

double steadyMs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() / 1000.0;
}

// One look at the Title's fill, with the moments just before the picture
// was asked for and just after it came back.
struct FadeSample {
    double beforeMs;
    double afterMs;
    int level;
};

const int kTitleMs = 700;

// The Title fills the screen with the grey a = screen time / 700 ms, so a
// fill level below white tells the game's screen time of the frame that
// drew it, to within 1.4 ms.
double screenTimeOf(int level)
{
    return level * kTitleMs / 255.0;
}

}  // namespace

// What the window shows follows the game's own clock: a frame's picture is
// on screen from its swap until the next frame's, and its screen time was
// taken at that frame's start. So between the first grey picture seen and
// any later one, the game's screen time cannot have run ahead of the time
// that passed for the test by more than about the length of a frame and a
// half: the first frame, until its swap, and the next one's drawing. A
// first frame that paid for the renderer's start-up shows its nearly black
// picture late, by that cost (60 to 220 ms of software rendering), and the
// second one already a fifth of the way up. That holds whatever the load:
// a loaded machine makes every frame longer, so the bound is taken from the
// longest step between the pictures seen later in the same fade.
TEST_F(StartupTest, TitleFadesFromItsFirstTimedFrameAsItsClockRuns)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerQuestion("Escape");
    ASSERT_NE(w, 0u);

    std::vector<FadeSample> samples;
    pollUntil([&] {
        FadeSample sample;
        sample.beforeMs = steadyMs();
        Snapshot fill = x.grab(w, 340, 215, 120, 70);
        sample.afterMs = steadyMs();
        if (!fill.valid()) return false;
        sample.level = menuBackgroundLuminance(fill);
        samples.push_back(sample);
        return sample.level >= 250;
    }, kSettleMs, 1);

    std::ostringstream seen;
    for (const FadeSample& s : samples)
        seen << s.level << "@" << int(s.afterMs - samples[0].beforeMs) << " ";
    SCOPED_TRACE("fill level @ ms since the first look: " + seen.str());
    auto inFade = [](const FadeSample& s) { return s.level > 0 && s.level < 250; };
    size_t first = 0;
    while (first < samples.size() && !inFade(samples[first])) first++;
    ASSERT_LT(first, samples.size()) << "no grey picture between black and the menu";

    double ahead = 0.0, longestStep = 0.0;
    size_t changed = first;
    while (changed < samples.size() && samples[changed].level == samples[first].level) changed++;
    for (size_t k = first + 1; k < samples.size() && inFade(samples[k]); k++) {
        double gameMs = screenTimeOf(samples[k].level) - screenTimeOf(samples[first].level);
        double testMs = samples[k].afterMs - samples[first].beforeMs;
        ahead = std::max(ahead, gameMs - testMs);
        if (k > changed)
            longestStep = std::max(longestStep, screenTimeOf(samples[k].level) -
                                                    screenTimeOf(samples[k - 1].level));
    }
    EXPECT_LE(ahead, 2.0 * longestStep + 15.0)
        << "the fade's clock ran " << ahead << " ms ahead of its pictures from the first grey one "
        << "(level " << samples[first].level << "); the longest step seen later was "
        << longestStep << " ms";
}

TEST_F(StartupTest, EscapeOnTheMenuFadesToBlackAndExitsWithStatusZero)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);

    bool black = escapeFadesToBlack(w);

    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game did not end after Escape";
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_TRUE(black) << "the menu did not fade to black before the end";
}

enum class CloseFrom { Title, Menu, Game };

struct CloseCase {
    const char* name;
    CloseFrom screen;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupCloseTest : public GameWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing the window ends the game at once with status 0, whatever screen
// it shows.
TEST_P(StartupCloseTest, ClosingTheWindowExitsWithStatusZero)
{
    Window w = 0;
    switch (GetParam().screen) {
    case CloseFrom::Title:
        launch();
        ASSERT_FALSE(HasFatalFailure());
        w = answerQuestion("Escape");
        break;
    case CloseFrom::Menu:
        w = launchToMenu();
        break;
    case CloseFrom::Game:
        w = launchToMenu();
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space did not start a level";
        break;
    }
    ASSERT_NE(w, 0u);

    x.sendClose(w);
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game did not end when its window was closed";
    EXPECT_EQ(game.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StartupCloseTest,
    ::testing::Values(CloseCase{"FromTitle", CloseFrom::Title}, CloseCase{"FromMenu", CloseFrom::Menu},
                      CloseCase{"FromGame", CloseFrom::Game}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

struct DataCase {
    const char* name;
    DataFolder data;
    bool icon;           // the window offers the 32 x 32 icon of data/
    int iconMessages;
    int soundMessages;
};

void PrintTo(const DataCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupDataFolderTest : public GameWindowTest, public ::testing::WithParamInterface<DataCase> {};

// With the project's data/ the icon and all three sounds load silently;
// without it each missing file is reported and the game runs all the same.
TEST_P(StartupDataFolderTest, MissingFilesAreReportedAndTheMenuStillComes)
{
    const DataCase& c = GetParam();
    Window w = launchToMenu(c.data);
    ASSERT_NE(w, 0u);
    int width = 0, height = 0;
    std::vector<Rgb> icon;
    EXPECT_EQ(x.icon(w, width, height, icon), c.icon);
    if (c.icon) {
        EXPECT_TRUE(looksLikeGameIcon(icon, width, height)) << width << " x " << height;
    }
    ASSERT_TRUE(pressUntilExit("Escape"));
    EXPECT_EQ(game.exitStatus, 0);

    std::string out = game.output();
    SCOPED_TRACE("output:\n" + out);
    EXPECT_EQ(countLines(out, "  Failed to load icon.bmp"), c.iconMessages);
    EXPECT_EQ(countLines(out, "  Mix_LoadWAV: "), c.soundMessages);
    if (c.iconMessages > 0) {
        EXPECT_NE(out.find("  Failed to load icon.bmp\n"), std::string::npos);
    }
    // Each sound's message names the file that would not open.
    if (c.soundMessages > 0) {
        for (const char* file : {kCollectSound, kBounceSound, kHighJumpSound})
            EXPECT_EQ(countLines(out, std::string("  Mix_LoadWAV: Couldn't open ./data/") + file), 1)
                << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, StartupDataFolderTest,
    ::testing::Values(DataCase{"Present", DataFolder::Linked, true, 0, 0},
                      DataCase{"Missing", DataFolder::Missing, false, 1, 3}),
    [](const ::testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });
