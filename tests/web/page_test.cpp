// The page around the browser game when things go wrong and without the
// network: a start that cannot happen is said in the page in plain words,
// a lost picture is waited for and rebuilt, and a visit after the first
// plays offline from the page's service worker, as an installable app.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_page.h"

namespace {

namespace fs = std::filesystem;

// A copy of a built page in a folder of the test's own, under the sub-path
// given, without the files named.
class PageCopy {
public:
    fs::path root;

    PageCopy(const std::string& from, const std::string& subPath, const std::vector<std::string>& leftOut)
    {
        root = fs::temp_directory_path() /
               ("glidonaut-page-" + runningTestName() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / subPath);
        for (const auto& entry : fs::directory_iterator(from)) {
            std::string file = entry.path().filename().string();
            if (std::find(leftOut.begin(), leftOut.end(), file) != leftOut.end()) continue;
            fs::copy_file(entry.path(), root / subPath / file);
        }
    }
    ~PageCopy() { fs::remove_all(root); }
};

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kFailedText =
    "(() => { const f = document.getElementById('failed');"
    " return f.getClientRects().length > 0 ? f.innerText : ''; })()";

struct Failure {
    const char* name;
    const char* address;     // in the served folder; "file" for the page opened as a file
    std::vector<std::string> leftOut;
    bool breakShaders;       // and the question answered, since the drawing starts then
    const char* cause;       // the page's word for what it said
    std::vector<const char*> words;   // what the message must say
};

void PrintTo(const Failure& f, std::ostream* out)
{
    *out << f.name;
}

class BrowserFailureTest : public ::testing::TestWithParam<Failure> {};

}  // namespace

// A start that cannot happen says why in place of the game, in the
// player's words, and never stays on "Loading…": opened as a file, it says
// how to serve it; a file of the game that cannot be fetched (left out, or
// a sub-path without its trailing slash) is named with its status; a
// drawing program that will not build is said as that, not as a missing
// WebGL. Each is said when it happens, not after a wait; the time is kept
// as the test's figure.
TEST_P(BrowserFailureTest, SaysWhyInThePage)
{
    const Failure& f = GetParam();
    PageCopy copy(kWebFolder, "game", f.leftOut);
    BrowserPage page;
    ASSERT_TRUE(page.start(copy.root.string())) << page.error;
    std::string address = f.address == std::string("file") ? "file://" + (copy.root / "game/index.html").string()
                                                          : std::string(f.address);
    ASSERT_TRUE(page.open(address, {{"breakShaders", f.breakShaders}})) << page.error;
    if (f.breakShaders) {
        ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
        ASSERT_TRUE(page.click("#no")) << page.error;
    }
    ASSERT_TRUE(page.waitFor("!!document.documentElement.dataset.failed", kLoadMs))
        << "the page never said it failed; it shows: "
        << page.eval("document.body.innerText").dump();
    std::string said = page.eval(kFailedText).get<std::string>();
    EXPECT_EQ(page.eval("document.documentElement.dataset.failed"), f.cause) << said;
    for (const char* word : f.words) EXPECT_NE(said.find(word), std::string::npos) << "\"" << word << "\" in: " << said;
    EXPECT_EQ(said.find("no WebGL"), std::string::npos) << said;
    EXPECT_EQ(page.eval("getComputedStyle(document.getElementById('loading')).display === 'none'"
                        " || document.getElementById('screen').hidden"),
              true)
        << "Loading… still shows";
    nlohmann::json at = page.eval("Number(document.documentElement.dataset.failedAtMs)");
    printf("%s: said after %s ms\n", f.name, at.dump().c_str());
    RecordProperty("said_after_ms", at.dump());
}

INSTANTIATE_TEST_SUITE_P(
    EachFailure, BrowserFailureTest,
    ::testing::Values(
        Failure{"OpenedAsAFile", "file", {}, false, "file", {"web server", "make web-run"}},
        Failure{"ModuleMissing", "game/index.html", {"glidonaut.wasm"}, false, "fetch", {"glidonaut.wasm", "404"}},
        Failure{"DataMissing", "game/index.html", {"glidonaut.data"}, false, "fetch", {"glidonaut.data", "404"}},
        Failure{"SubPathWithoutItsSlash", "game", {}, false, "fetch", {"glidonaut.js", "404", "trailing slash"}},
        Failure{"ShadersFail", "game/index.html", {}, true, "1", {"drawing program", "shaders"}}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// A lost WebGL context in a level: the page says it waits, and once the browser gives the context back the
// picture is drawn again, the text's bitmaps sent anew, the level as it
// was (its three pieces placed) and going on: a piece more, then a drive.
TEST_F(BrowserGameTest, LostPictureComesBackWhereItWas)
{
    ASSERT_TRUE(openAtMenu());
    ASSERT_TRUE(pressUntil("space", looksLikeIntro));
    ASSERT_TRUE(pressUntil("space", looksLikeBuild));
    for (int piece = 0; piece < 3; piece++) {
        int before = countBudgetBars(picture());
        ASSERT_TRUE(pressUntil("space", [&](const Snapshot& s) { return countBudgetBars(s) < before; }));
    }
    Snapshot before = picture();
    int bars = countBudgetBars(before);
    ASSERT_EQ(bars, 244);

    const char* lose = "window.glidonautLoss = document.getElementById('canvas').getContext('webgl')"
                       ".getExtension('WEBGL_lose_context'); window.glidonautLoss.loseContext(); true";
    ASSERT_EQ(page.eval(lose), true) << page.error;
    ASSERT_TRUE(page.waitFor("!document.getElementById('waiting').hidden", kSettleMs)) << "the page does not say it waits";
    ASSERT_TRUE(page.waitFor("document.getElementById('canvas').getContext('webgl').isContextLost()", kSettleMs));
    // The page's animation frames go on meanwhile; the game's wait.
    std::string frames = "window.glidonautTestCalls.animationFrames";
    double framesThen = page.eval(frames).get<double>();
    ASSERT_TRUE(page.waitFor(frames + " > " + std::to_string(framesThen + 10), kSettleMs));

    ASSERT_EQ(page.eval("window.glidonautLoss.restoreContext(); true"), true) << page.error;
    ASSERT_TRUE(page.waitFor("document.getElementById('waiting').hidden", kSettleMs)) << "the page still waits";
    Snapshot after = waitForPicture([&](const Snapshot& s) { return looksLikeBuild(s) && countBudgetBars(s) == bars; });
    EXPECT_TRUE(looksLikeBuild(after)) << "the level is not drawn again: " << keepPicture(after);
    EXPECT_EQ(countBudgetBars(after), bars) << "the level is not where it was";
    // The texts of the level drawn as before the loss: the hint at the top
    // left, in the same ink.
    EXPECT_EQ(after.darkestLuminance(8, 22, 100, 36), before.darkestLuminance(8, 22, 100, 36)) << "the hint BUILD MODE";
    EXPECT_LT(after.darkestLuminance(8, 22, 100, 36), 40) << "the hint BUILD MODE";

    ASSERT_TRUE(pressUntil("space", [&](const Snapshot& s) { return countBudgetBars(s) == bars - 1; }))
        << "no piece placed after the picture came back";
    ASSERT_TRUE(pressUntil("Return", looksLikeDriving)) << "no drive after the picture came back";
}

namespace {

const char* const kControlled =
    "navigator.serviceWorker.controller !== null && navigator.serviceWorker.controller.state === 'activated'";
const char* const kCachedWholly =
    "(async () => { const names = await caches.keys(); if (names.length !== 1) return false;"
    " const cache = await caches.open(names[0]); return (await cache.keys()).length === 9; })()";

}  // namespace

// The shipped page, served from a sub-path of a static host: after the
// first visit its service worker has every file of the build in a cache
// named after the build; with the network gone (the browser offline, the
// server answering nobody) a reload plays to the menu. Back online, a
// rebuilt page (another index.html, another worker) is what the next visit
// gets, and its cache replaces the old one. The manifest is found, says
// full screen and landscape, and its two icons load at their sizes.
TEST(BrowserOfflineTest, SecondVisitPlaysWithoutTheNetwork)
{
    PageCopy copy(fs::path(kWebFolder).parent_path() / "web", "games/glidonaut", {});
    fs::path game = copy.root / "games/glidonaut";
    BrowserPage page;
    ASSERT_TRUE(page.start(copy.root.string())) << page.error;
    ASSERT_TRUE(page.open("games/glidonaut/")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    ASSERT_TRUE(page.waitFor(kControlled, kLoadMs)) << "no service worker took the page: " << page.error;
    ASSERT_TRUE(page.waitFor(kCachedWholly, kLoadMs)) << "the build's files are not all kept";
    std::string cacheName = page.eval("caches.keys().then((n) => n[0])").get<std::string>();
    std::string worker = readAll(game / "service-worker.js");
    EXPECT_NE(worker.find("'" + cacheName + "'"), std::string::npos) << cacheName << " is not the build's name";
    EXPECT_EQ(cacheName.find("@"), std::string::npos) << cacheName;

    nlohmann::json manifest = page.eval(
        "(async () => { const link = document.querySelector('link[rel=manifest]');"
        " const m = await (await fetch(link.href)).json();"
        " const sizes = await Promise.all(m.icons.map((icon) => new Promise((resolve) => {"
        "   const image = new Image(); image.onload = () => resolve(image.naturalWidth + 'x' + image.naturalHeight);"
        "   image.onerror = () => resolve('not loaded'); image.src = new URL(icon.src, link.href); })));"
        " return {name: m.name, display: m.display, orientation: m.orientation,"
        "         declared: m.icons.map((i) => i.sizes), loaded: sizes}; })()");
    ASSERT_TRUE(manifest.is_object()) << page.error;
    EXPECT_EQ(manifest["name"], "Glidonaut");
    EXPECT_EQ(manifest["display"], "fullscreen");
    EXPECT_EQ(manifest["orientation"], "landscape");
    EXPECT_EQ(manifest["declared"], nlohmann::json({"192x192", "512x512"}));
    EXPECT_EQ(manifest["loaded"], nlohmann::json({"192x192", "512x512"}));
    for (const std::string& problem : page.problems()) ADD_FAILURE() << "on the page: " << problem;

    ASSERT_TRUE(page.call({{"cmd", "offline"}, {"on", true}}) != nullptr) << page.error;
    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << "offline, the page did not come back";
    ASSERT_TRUE(page.click("#no")) << page.error;
    Snapshot menu;
    pollUntil([&] { return looksLikeMenu(menu = page.canvas()); }, kAppearMs, 40);
    EXPECT_TRUE(looksLikeMenu(menu)) << "offline, the game never showed its menu";
    nlohmann::json served = page.call({{"cmd", "served"}});
    EXPECT_EQ(served.size(), 0u) << "the server answered while offline: " << served.dump();
    ASSERT_TRUE(page.call({{"cmd", "offline"}, {"on", false}}) != nullptr) << page.error;

    // A rebuild: another page, and a worker of another build.
    std::string html = readAll(game / "index.html");
    size_t title = html.find("<title>Glidonaut</title>");
    ASSERT_NE(title, std::string::npos);
    html.insert(title, "<meta name=\"rebuilt\" content=\"yes\">");
    std::ofstream(game / "index.html", std::ios::binary) << html;
    size_t name = worker.find(cacheName);
    worker.replace(name, cacheName.size(), "glidonaut-rebuilt");
    std::ofstream(game / "service-worker.js", std::ios::binary) << worker;

    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    EXPECT_TRUE(page.waitFor("!!document.querySelector('meta[name=rebuilt]')", kLoadMs))
        << "the next visit online did not get the rebuilt page";
    EXPECT_TRUE(page.waitFor("caches.keys().then((n) => n.length === 1 && n[0] === 'glidonaut-rebuilt')", kLoadMs))
        << "the rebuilt worker's cache did not replace the old one: " << page.eval("caches.keys()").dump();
    page.stop();
}
