// Playing the browser game in a real headless Chromium, by real clicks and
// keys: the question answered each way, a stage level from the menu to a
// drive with its bounce heard and back, the end of the game, and the game
// served from its zip as a static host would. Every test fails on any
// console error or failed request of the page.
//
// Nothing here waits for a time: every wait is for a state of the page or
// of its picture, under a generous limit, and a key press whose effect did
// not show is pressed again, held longer, as in the real-window tests.
#include "fixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "browser.h"
#include "game_page.h"

namespace {

namespace fs = std::filesystem;

struct Answer {
    const char* name;
    const char* click;               // the button clicked, or
    std::vector<const char*> keys;   // the keys pressed one after the other
    bool fullScreen;
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << answer.name;
}

class PlayQuestionTest : public BrowserGameTest, public ::testing::WithParamInterface<Answer> {};

}  // namespace

// Before the game, the page asks "Fullscreen?" under the title "GLIDONAUT";
// the answer by mouse or by the keys of a desktop's message box (Tab and
// the arrows move the focus, Return and Space answer the focused button,
// y and n, Escape for No) starts the game, full screen or in an 800 x 600
// canvas centred on the page. The focus frame follows the focus.
TEST_P(PlayQuestionTest, AnswerStartsTheGame)
{
    const Answer& answer = GetParam();
    ASSERT_TRUE(openAtQuestion());
    // Its words as a reader meets them: shown as text or drawn with the
    // game's glyphs under the element's accessible name.
    std::string question = page.eval(
        "(() => { const q = document.getElementById('question');"
        " return [q.innerText, ...[...q.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))]"
        ".join(' '); })()").get<std::string>();
    EXPECT_NE(question.find("GLIDONAUT"), std::string::npos) << question;
    EXPECT_NE(question.find("Fullscreen?"), std::string::npos) << question;
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "");

    const char* const kFramed =
        "(() => { const f = [...document.querySelectorAll('#question button')]"
        ".filter((b) => getComputedStyle(b).borderTopColor === 'rgb(0, 90, 200)');"
        " return f.length === 1 ? f[0].id : f.length; })()";
    EXPECT_EQ(page.eval(kFramed), "yes") << "Yes is not the one framed at first";
    if (answer.click) {
        ASSERT_TRUE(page.click(answer.click)) << page.error;
    }
    for (size_t i = 0; i < answer.keys.size(); i++) {
        // Before the last key, the frame is on the button that key answers.
        if (i + 1 == answer.keys.size() && i > 0) {
            EXPECT_EQ(page.eval(kFramed), answer.fullScreen ? "yes" : "no") << answer.keys[i];
        }
        ASSERT_TRUE(page.press(answer.keys[i], kHoldMs[0])) << page.error;
    }
    ASSERT_TRUE(page.waitFor(kQuestionGone, kSettleMs)) << "the question stayed: " << page.error;

    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    EXPECT_EQ(page.eval("!!document.fullscreenElement"), answer.fullScreen);

    nlohmann::json box = page.call({{"cmd", "canvasBox"}});
    nlohmann::json view = page.eval("({width: innerWidth, height: innerHeight})");
    ASSERT_TRUE(box.is_object() && view.is_object()) << page.error;
    double width = box["width"], height = box["height"], left = box["x"], top = box["y"];
    double viewWidth = view["width"], viewHeight = view["height"];
    if (answer.fullScreen) {
        // The whole 4:3 picture, as large as the screen allows, centred.
        EXPECT_NEAR(width * 3, height * 4, 4.0);
        EXPECT_TRUE(std::abs(width - viewWidth) <= 1 || std::abs(height - viewHeight) <= 1)
            << width << " x " << height << " on " << viewWidth << " x " << viewHeight;
    } else {
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
    }
    EXPECT_NEAR(left * 2 + width, viewWidth, 2.0) << "not centred across";
    EXPECT_NEAR(top * 2 + height, viewHeight, 2.0) << "not centred down";
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, PlayQuestionTest,
                         ::testing::Values(Answer{"YesClicked", "#yes", {}, true},
                                           Answer{"NoClicked", "#no", {}, false},
                                           Answer{"EnterPressed", nullptr, {"Return"}, true},
                                           Answer{"EscapePressed", nullptr, {"Escape"}, false},
                                           Answer{"SpacePressed", nullptr, {"space"}, true},
                                           Answer{"TabThenReturn", nullptr, {"Tab", "Return"}, false},
                                           Answer{"TabTwiceThenSpace", nullptr, {"Tab", "Tab", "space"}, true},
                                           Answer{"RightThenSpace", nullptr, {"Right", "space"}, false},
                                           Answer{"RightLeftReturn", nullptr, {"Right", "Left", "Return"}, true},
                                           Answer{"YPressed", nullptr, {"y"}, true},
                                           Answer{"NPressed", nullptr, {"n"}, false}),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// The pointer on the canvas, in the 800 x 600 canvas of the page and in
// full screen, where the canvas is shown larger: a click on stage 5's
// square (centred on (642, 232) of the picture) with the left or the right
// button starts stage 5, as on the desktop, whose row of five triangles
// the menu shows on the way back; the middle button only points at it.
struct PointerCase {
    const char* name;
    bool fullScreen;
    const char* button;
    bool starts;
};

void PrintTo(const PointerCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlayPointerTest : public BrowserGameTest, public ::testing::WithParamInterface<PointerCase> {
protected:
    // The game's animation frames run so far.
    int framesRun() { return page.eval("window.glidonautTestCalls.animationFrames").get<int>(); }
};

bool showsStageFive(const Snapshot& s)
{
    if (!looksLikeMenu(s)) return false;
    for (int cx : {200, 300, 400, 500, 600})
        if (!rowPentagonAt(s, cx)) return false;
    return true;
}

TEST_P(PlayPointerTest, AClickOnAStageStartsItWithTheGamesButtons)
{
    const PointerCase& c = GetParam();
    ASSERT_TRUE(openAtMenu(nlohmann::json::object(), c.fullScreen));
    ASSERT_EQ(page.eval("!!document.fullscreenElement"), c.fullScreen);
    ASSERT_TRUE(page.clickAt(642, 232, c.button)) << page.error;
    if (c.starts) {
        // A click the game missed under load is repeated, held longer.
        Snapshot intro = waitForPicture(looksLikeIntro, kSettleMs / 3);
        for (size_t i = 1; i < std::size(kHoldMs) && !looksLikeIntro(intro); i++) {
            ASSERT_TRUE(page.clickAt(642, 232, c.button, kHoldMs[i])) << page.error;
            intro = waitForPicture(looksLikeIntro, kSettleMs / 3);
        }
        ASSERT_TRUE(looksLikeIntro(intro)) << "the click started no level: " << keepPicture(intro);
        // Full screen's Escape is the browser's, which leaves it (see
        // PlayEscapeTest); in the window Escape is the game's.
        if (c.fullScreen) {
            ASSERT_TRUE(page.press("Escape")) << page.error;
            page.eval("document.exitFullscreen().then(() => true)");
            ASSERT_TRUE(page.waitFor("!document.fullscreenElement", kSettleMs)) << page.error;
        }
        ASSERT_TRUE(pressUntil("Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
        Snapshot back = waitForPicture(showsStageFive);
        EXPECT_TRUE(showsStageFive(back)) << "the click started another stage than 5: " << keepPicture(back);
    } else {
        // The pointer chose the stage; a few frames after that the menu
        // is still there.
        Snapshot chosen = waitForPicture(showsStageFive);
        ASSERT_TRUE(showsStageFive(chosen)) << "pointing did not choose stage 5: " << keepPicture(chosen);
        int frames = framesRun();
        ASSERT_TRUE(page.waitFor("window.glidonautTestCalls.animationFrames > " + std::to_string(frames + 10),
                                 kSettleMs)) << page.error;
        Snapshot after = page.canvas();
        EXPECT_TRUE(looksLikeMenu(after)) << "the " << c.button << " button started a level: " << keepPicture(after);
    }
}

INSTANTIATE_TEST_SUITE_P(EachPlace, PlayPointerTest,
                         ::testing::Values(PointerCase{"LeftInThePage", false, "left", true},
                                           PointerCase{"LeftInFullScreen", true, "left", true},
                                           PointerCase{"RightInFullScreen", true, "right", true},
                                           PointerCase{"MiddleInThePage", false, "middle", false}),
                         [](const ::testing::TestParamInfo<PointerCase>& info) {
                             return std::string(info.param.name);
                         });

// The page's own pictures: its favicon is the game's icon, pixel for pixel
// as data/icon.bmp has it, and the question's three texts are drawn with
// the game's glyphs, as the desktop's question draws them, each a picture
// with ink in place of the page's own text, with nothing said on the
// console of glyphs that could not load.
class PlayTest : public BrowserGameTest {};

TEST_F(PlayTest, FaviconIsTheGameIconAndTheQuestionHasTheGamesGlyphs)
{
    ASSERT_TRUE(openAtQuestion());
    nlohmann::json favicon = page.eval(R"((async () => {
        const image = new Image();
        image.src = document.querySelector('link[rel=icon]').href;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const rgb = [];
        for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
        return {width: canvas.width, height: canvas.height, rgb};
    })())");
    ASSERT_TRUE(favicon.is_object()) << page.error;
    SDL_Surface* icon = SDL_LoadBMP((std::string(GLIDONAUT_SOURCE_DIR) + "/data/icon.bmp").c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(favicon["width"], icon->w);
    EXPECT_EQ(favicon["height"], icon->h);
    int differing = 0;
    if (favicon["width"] == icon->w && favicon["height"] == icon->h) {
        SDL_LockSurface(icon);
        for (int y = 0; y < icon->h; y++)
            for (int x = 0; x < icon->w; x++) {
                const Uint8* p = (const Uint8*)icon->pixels + y * icon->pitch + x * icon->format->BytesPerPixel;
                Uint32 value = 0;
                memcpy(&value, p, icon->format->BytesPerPixel);
                Uint8 r, g, b;
                SDL_GetRGB(value, icon->format, &r, &g, &b);
                size_t i = (size_t(y) * icon->w + x) * 3;
                differing += favicon["rgb"][i] != r || favicon["rgb"][i + 1] != g || favicon["rgb"][i + 2] != b;
            }
        SDL_UnlockSurface(icon);
    }
    SDL_FreeSurface(icon);
    EXPECT_EQ(differing, 0) << "pixels of the favicon differ from the game's icon";

    nlohmann::json texts = page.eval(R"([...document.querySelectorAll('#question-text, #yes, #no')].map((e) => {
        const glyphs = e.querySelector('canvas.glyphs');
        let ink = 0;
        if (glyphs) {
            const data = glyphs.getContext('2d').getImageData(0, 0, glyphs.width, glyphs.height).data;
            for (let i = 3; i < data.length; i += 4) ink += data[i] > 128;
        }
        return {label: e.getAttribute('aria-label'), text: e.textContent, drawn: !!glyphs, ink};
    }))");
    ASSERT_TRUE(texts.is_array() && texts.size() == 3) << page.error;
    const char* labels[] = {"Fullscreen?", "Yes", "No"};
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(texts[i]["label"], labels[i]);
        EXPECT_TRUE(texts[i]["drawn"].get<bool>()) << "drawn in the page's own font";
        EXPECT_EQ(texts[i]["text"], "");
        EXPECT_GT(texts[i]["ink"].get<int>(), 10) << "the glyphs drew no ink";
    }
    nlohmann::json said = page.call({{"cmd", "console"}});
    for (const auto& line : said)
        EXPECT_EQ(line.get<std::string>().find("Failed to load"), std::string::npos) << line;
}

// Time while the tab is hidden: the browser gives a hidden page no
// animation frames, and the game's clock forgets the time away beyond a
// frame's worth, so the first frame back goes on where the game was. Here
// the Title's fade shows it: its grey is screen time / 700 ms, so the fill
// tells the screen time of the frame that drew it. The frames are held by
// the test throughout and let go one at a time, one before the tab is
// hidden and one after it is shown again; the tab stays hidden for a
// second, a good 30 times what the first frame back may count.
TEST_F(PlayTest, FirstFrameBackFromAHiddenTabGoesOnWhereTheGameWas)
{
    ASSERT_TRUE(openAtQuestion());
    page.eval("window.glidonautTestFrames.held = true");
    ASSERT_TRUE(page.click("#no")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionGone, kSettleMs)) << page.error;
    auto oneFrame = [&] {
        int before = page.eval("window.glidonautTestCalls.animationFrames").get<int>();
        page.eval("window.glidonautTestFrames.allowed = 1");
        return page.waitFor("window.glidonautTestCalls.animationFrames > " + std::to_string(before), kSettleMs);
    };
    ASSERT_TRUE(oneFrame()) << "no frame ran: " << page.error;
    Snapshot before = page.canvas();
    ASSERT_TRUE(before.valid()) << page.error;

    ASSERT_TRUE(page.call({{"cmd", "hide"}}) != nullptr) << page.error;
    ASSERT_TRUE(page.waitFor("document.visibilityState === 'hidden'", kSettleMs)) << "the tab never hid";
    sleepMs(1000);
    ASSERT_TRUE(page.call({{"cmd", "show"}}) != nullptr) << page.error;
    ASSERT_TRUE(page.waitFor("document.visibilityState === 'visible'", kSettleMs)) << "the tab never showed";
    ASSERT_TRUE(oneFrame()) << "no frame ran after the tab showed again: " << page.error;
    Snapshot after = page.canvas();

    double beforeMs = menuBackgroundLuminance(before) * 700 / 255.0;
    double afterMs = menuBackgroundLuminance(after) * 700 / 255.0;
    EXPECT_LT(beforeMs, 100) << "the Title's first frame is far into its fade: " << keepPicture(before);
    EXPECT_GT(afterMs, beforeMs) << "the first frame back did not go on: " << keepPicture(after);
    EXPECT_LE(afterMs - beforeMs, 60) << "the first frame back counted the time away: from " << beforeMs
                                      << " to " << afterMs << " ms into the fade; " << keepPicture(after);
    page.eval("window.glidonautTestFrames.held = false");
}

// A whole session: stage 2 chosen with Right, three pieces placed, a drive
// whose first bounce reaches the speakers, Escape back to the menu, Escape
// to the end. Then the page says the game has ended and that reloading plays
// again, and nothing of it runs any more; a reload asks the question again.
TEST_F(PlayTest, StageFromMenuToDriveAndToTheEnd)
{
    ASSERT_TRUE(openAtMenu());
    ASSERT_TRUE(pressUntil("Right", [](const Snapshot& s) {
        return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 600) && !rowPentagonAt(s, 400);
    })) << "Right did not select stage 2";

    ASSERT_TRUE(pressUntil("space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil("space", looksLikeBuild)) << "Space did not leave the introduction";
    EXPECT_EQ(countBudgetBars(page.canvas()), 247) << "a new track has room for 247 more points";
    ASSERT_NO_FATAL_FAILURE(placePiecesBySpace(3));
    ASSERT_NO_FATAL_FAILURE(driveByReturnUntilABounceIsHeard());

    ASSERT_TRUE(pressUntil("Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "") << "Escape in the game ended it";

    ASSERT_TRUE(escapeEndsTheGame()) << "Escape on the menu never ended the game: " << keepPicture(page.canvas());
    std::string said = page.eval(
        "(() => { const e = document.getElementById('ended');"
        " return e && e.getClientRects().length > 0 ? e.innerText : ''; })()").get<std::string>();
    EXPECT_NE(said.find("ended"), std::string::npos) << "the page does not say the game has ended: \"" << said << "\"";
    EXPECT_NE(said.find("eload"), std::string::npos) << "the page does not say reloading plays again: \"" << said << "\"";

    // Whatever was still scheduled has run by the time a few more frames
    // would have: from then on nothing is called back any more.
    const char* calls = "JSON.stringify(window.glidonautTestCalls)";
    sleepMs(1500);
    std::string before = page.eval(calls).get<std::string>();
    sleepMs(1500);
    EXPECT_EQ(page.eval(calls).get<std::string>(), before) << "the page still runs callbacks after the end";

    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    EXPECT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << "a reload did not ask the question again";
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "");
}

namespace {

bool showsStageTwoSelected(const Snapshot& s)
{
    return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 600) && !rowPentagonAt(s, 400);
}

const char* const kFullScreen = "!!document.fullscreenElement";
const char* const kNotFullScreen = "!document.fullscreenElement";

class PlayEscapeTest : public BrowserGameTest {
protected:
    int framesRun() { return page.eval("window.glidonautTestCalls.animationFrames").get<int>(); }

    // 120 more of the game's frames, 6 ms of its time each at least: more
    // than the 500 ms of the fade that ends the game.
    bool moreFrames()
    {
        int frames = framesRun();
        return page.waitFor("window.glidonautTestCalls.animationFrames > " + std::to_string(frames + 120),
                            kSettleMs);
    }

    // Full screen entered again, as by a click of the player's.
    bool enterFullScreen()
    {
        page.eval("document.getElementById('screen').requestFullscreen().then(() => true)");
        return page.waitFor(kFullScreen, kSettleMs);
    }

    // One Escape, short, in full screen: the browser leaves full screen
    // with it, and the game goes on as it was. The keys of the DevTools
    // protocol reach the page, not the browser's own handling of Escape,
    // so the test leaves full screen for the browser, after the page has
    // had the key, as the browser does.
    void escapeLeavesFullScreenOnly(const std::function<bool(const Snapshot&)>& stays, const char* what)
    {
        ASSERT_EQ(page.eval(kFullScreen), true);
        ASSERT_TRUE(page.press("Escape")) << page.error;
        page.eval("document.exitFullscreen().then(() => true)");
        ASSERT_TRUE(page.waitFor(kNotFullScreen, kSettleMs)) << page.error;
        ASSERT_TRUE(moreFrames()) << page.error;
        EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "") << "Escape ended the game";
        Snapshot after = picture();
        EXPECT_TRUE(stays(after)) << "the game took the browser's Escape " << what << ": " << keepPicture(after);
    }
};

}  // namespace

// In full screen an Escape is the browser's: it leaves full screen, and
// the game does not take it as its own, in a level (which would go back
// to the menu) nor on the menu (which would end the game, its stage
// results with it). Out of full screen Escape is the game's again. When
// the game ends while the page is in full screen, the page leaves it.
TEST_F(PlayEscapeTest, InFullScreenEscapeOnlyLeavesIt)
{
    ASSERT_TRUE(openAtMenu(nlohmann::json::object(), true));
    ASSERT_TRUE(pressUntil("Right", showsStageTwoSelected)) << "Right did not select stage 2";
    ASSERT_TRUE(pressUntil("space", looksLikeIntro)) << "Space on the menu did not start a level";
    escapeLeavesFullScreenOnly(looksLikeIntro, "in a level");
    ASSERT_TRUE(pressUntil("Escape", looksLikeMenu)) << "Escape in the window did not lead back to the menu";

    ASSERT_TRUE(enterFullScreen()) << page.error;
    escapeLeavesFullScreenOnly(showsStageTwoSelected, "on the menu");

    // Escape on the menu in the window ends the game; full screen entered
    // during its fade out is left at the end. The game's frames are held
    // so that the fade cannot end before the page is in full screen.
    page.eval("window.glidonautTestFrames.allowed = 0; window.glidonautTestFrames.held = true");
    const char* framesRan = "window.glidonautTestFrames.allowed === 0";
    ASSERT_TRUE(page.call({{"cmd", "keyDown"}, {"key", "Escape"}}) != nullptr) << page.error;
    page.eval("window.glidonautTestFrames.allowed = 4");
    ASSERT_TRUE(page.waitFor(framesRan, kSettleMs)) << page.error;
    ASSERT_TRUE(page.call({{"cmd", "keyUp"}, {"key", "Escape"}}) != nullptr) << page.error;
    page.eval("window.glidonautTestFrames.allowed = 4");
    ASSERT_TRUE(page.waitFor(framesRan, kSettleMs)) << page.error;
    ASSERT_TRUE(enterFullScreen()) << page.error;
    page.eval("window.glidonautTestFrames.held = false");
    ASSERT_TRUE(page.waitFor(kEnded, kSettleMs)) << "Escape on the menu in the window did not end the game";
    EXPECT_TRUE(page.waitFor(kNotFullScreen, kSettleMs)) << "the page stays in full screen after the end";
}

// The zip is the whole game for any static host: unpacked as it is into an
// empty folder and served from there, it plays to the menu. It is the game
// only: the test copy's fixed scenes and timed frames are not in it, so an
// address that asks for them gets the game's question as any other.
TEST(PlayZipTest, PlaysFromAnEmptyFolder)
{
    fs::path zip = fs::path(kWebFolder).parent_path() / "glidonaut-web.zip";
    ASSERT_TRUE(fs::exists(zip)) << "no " << zip << ": run make web";
    std::string folder = (fs::temp_directory_path() / ("glidonaut-zip-" + std::to_string(getpid()))).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(runProgram({"python3", "-m", "zipfile", "-e", zip.string(), folder}, 60000), 0);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "index.html")) << "the zip has no index.html at its top";

    BrowserPage page;
    ASSERT_TRUE(page.start(folder)) << page.error;
    ASSERT_TRUE(page.open("index.html?scene=menu&bench=1")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    EXPECT_EQ(page.eval("typeof window.glidonautScenes"), "undefined");
    EXPECT_EQ(page.eval("document.documentElement.dataset.scene ?? ''"), "");
    ASSERT_TRUE(page.click("#no")) << page.error;
    Snapshot menu;
    pollUntil([&] { return looksLikeMenu(menu = page.canvas()); }, kAppearMs, 40);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the game from the zip never showed its menu";
    for (const std::string& problem : page.problems()) ADD_FAILURE() << "on the page: " << problem;
    page.stop();
    fs::remove_all(folder);
}
