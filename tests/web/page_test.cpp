// The page around the browser game when things go wrong and without the
// network: a start that cannot happen is said in the page in plain words,
// a lost picture is waited for and rebuilt, and a visit after the first
// plays offline from the page's service worker, as an installable app.
#include <filesystem>
#include <cstring>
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

class PageFailureTest : public ::testing::TestWithParam<Failure> {};

}  // namespace

// A start that cannot happen says why in place of the game, in the
// player's words, and never stays on "Loading…": opened as a file, it says
// how to serve it; a file of the game that cannot be fetched (left out, or
// a sub-path without its trailing slash) is named with its status; a
// drawing program that will not build is said as that, not as a missing
// WebGL. Each is said when it happens, not after a wait; the time is kept
// as the test's figure.
TEST_P(PageFailureTest, SaysWhyInThePage)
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
    std::string announced = page.eval("document.getElementById('announce').textContent").get<std::string>();
    EXPECT_NE(announced.find(f.words[0]), std::string::npos) << "not said to a screen reader: \"" << announced << "\"";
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
    EachFailure, PageFailureTest,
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
class PageTest : public BrowserGameTest {};

TEST_F(PageTest, LostPictureComesBackWhereItWas)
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

// What the live region has said, each text as it was put there (kept by
// the test from the time kHearAnnouncements was run).
const char* const kHearAnnouncements =
    "window.glidonautSaid = []; (() => { const live = document.getElementById('announce');"
    " new MutationObserver(() => window.glidonautSaid.push(live.textContent))"
    ".observe(live, {childList: true, characterData: true, subtree: true}); return true; })()";
const char* const kAnnounced = "window.glidonautSaid";

std::string saidAloud(const char* words)
{
    return std::string("window.glidonautSaid.some((t) => t.includes('") + words + "'))";
}

}  // namespace

// For a screen reader: the canvas is named after the game and described in
// a few words; the lost picture, the advice to reload once it has stayed
// lost for a few seconds, and the end are said in the page's live region.
// The page's texts take neither a double-click's selection nor a right
// click's menu.
TEST_F(PageTest, ScreenReadersHearTheGameAndItsMessages)
{
    ASSERT_TRUE(openAtQuestion());
    ASSERT_TRUE(page.click("#question-title", 2)) << page.error;
    EXPECT_EQ(page.eval("String(window.getSelection())"), "") << "a double-click selected the question's title";
    page.eval("window.glidonautMenuRefused = null; window.addEventListener('contextmenu',"
              " (e) => { window.glidonautMenuRefused = e.defaultPrevented; })");
    ASSERT_TRUE(page.click("#question-text", 1, "right")) << page.error;
    EXPECT_EQ(page.eval("window.glidonautMenuRefused"), true) << "a right click on the question opens a menu";

    ASSERT_TRUE(page.click("#no")) << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << keepPicture(menu);
    nlohmann::json canvas = page.call({{"cmd", "accessible"}, {"selector", "#canvas"}});
    ASSERT_TRUE(canvas.is_object()) << page.error;
    EXPECT_EQ(canvas["name"], "Glidonaut") << canvas.dump();
    std::string description = canvas["description"].get<std::string>();
    EXPECT_NE(description.find("track"), std::string::npos) << canvas.dump();
    EXPECT_LT(description.size(), 400u) << "not a short description";
    EXPECT_EQ(page.eval("document.getElementById('announce').getAttribute('aria-live')"), "assertive");
    ASSERT_EQ(page.eval(kHearAnnouncements), true) << page.error;

    double lostAt = page.eval("performance.now()").get<double>();
    ASSERT_EQ(page.eval("window.glidonautLoss = document.getElementById('canvas').getContext('webgl')"
                        ".getExtension('WEBGL_lose_context'); window.glidonautLoss.loseContext(); true"),
              true)
        << page.error;
    ASSERT_TRUE(page.waitFor(saidAloud("picture was lost"), kSettleMs))
        << "the lost picture was not said: " << page.eval(kAnnounced).dump();
    EXPECT_EQ(page.eval("window.glidonautSaid.find((t) => t.includes('picture was lost')).includes('reload')"), false)
        << "the advice to reload was said with the loss: " << page.eval(kAnnounced).dump();
    ASSERT_TRUE(page.waitFor("!document.getElementById('waiting-long').hidden", kSettleMs))
        << "a picture still lost does not say to reload";
    double advisedAt = page.eval("performance.now()").get<double>();
    EXPECT_GE(advisedAt - lostAt, 4000) << "the advice to reload came before the few seconds";
    EXPECT_EQ(page.eval(saidAloud("reload the page")), true)
        << "the advice to reload was not said: " << page.eval(kAnnounced).dump();
    EXPECT_EQ(page.eval("document.getElementById('waiting').innerText.includes('reload the page')"), true);

    ASSERT_EQ(page.eval("window.glidonautLoss.restoreContext(); true"), true) << page.error;
    ASSERT_TRUE(page.waitFor("document.getElementById('waiting').hidden", kSettleMs)) << "the picture is not back";
    Snapshot back = waitForPicture(looksLikeMenu);
    ASSERT_TRUE(looksLikeMenu(back)) << keepPicture(back);
    ASSERT_TRUE(escapeEndsTheGame()) << "Escape on the menu did not end the game";
    EXPECT_TRUE(page.waitFor(saidAloud("The game has ended"), kSettleMs))
        << "the end was not said: " << page.eval(kAnnounced).dump();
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
TEST(PageOfflineTest, SecondVisitPlaysWithoutTheNetwork)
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
    std::string worker = readFile(game / "service-worker.js");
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
    std::string html = readFile(game / "index.html");
    size_t title = html.find("<title>Glidonaut</title>");
    ASSERT_NE(title, std::string::npos);
    html.insert(title, "<meta name=\"rebuilt\" content=\"yes\">");
    std::ofstream(game / "index.html", std::ios::binary) << html;
    size_t name = worker.find(cacheName);
    worker.replace(name, cacheName.size(), "glidonaut-rebuilt");
    std::ofstream(game / "service-worker.js", std::ios::binary) << worker;

    // The next visit online finds the rebuilt page and says so; the one
    // after plays it.
    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    EXPECT_TRUE(page.waitFor("document.documentElement.dataset.updateReady === '1'", kLoadMs))
        << "the next visit online did not find the rebuilt page";
    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    EXPECT_TRUE(page.waitFor("!!document.querySelector('meta[name=rebuilt]')", kLoadMs))
        << "the visit after did not get the rebuilt page";
    EXPECT_TRUE(page.waitFor("caches.keys().then((n) => n.length === 1 && n[0] === 'glidonaut-rebuilt')", kLoadMs))
        << "the rebuilt worker's cache did not replace the old one: " << page.eval("caches.keys()").dump();
    page.stop();
}

namespace {

// The build's own files in a folder beside the test's copy: another build
// of the game (its page and its script marked "B"), with the worker the
// build writes for it.
void makeBuildB(const fs::path& from, const fs::path& into)
{
    fs::remove_all(into);
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), into / entry.path().filename());
    std::string html = readFile(into / "index.html");
    size_t title = html.find("<title>Glidonaut</title>");
    ASSERT_NE(title, std::string::npos);
    html.insert(title, "<meta name=\"build\" content=\"B\">");
    std::ofstream(into / "index.html", std::ios::binary) << html;
    std::ofstream(into / "glidonaut.js", std::ios::binary | std::ios::app) << "\n// build B\n";
    std::string command = std::string("\"") + GLIDONAUT_CMAKE_COMMAND + "\" -DFOLDER=\"" + into.string() +
                          "\" -DTEMPLATE=\"" + GLIDONAUT_SOURCE_DIR + "/page/service-worker.js\" -P \"" +
                          GLIDONAUT_SOURCE_DIR + "/page/service_worker.cmake\"";
    ASSERT_EQ(system(command.c_str()), 0) << command;
}

const char* const kBuildB = "(document.querySelector('meta[name=build]') || {}).content === 'B'";

}  // namespace

// A new version put on a plain static host, which lets the browser keep
// its files for ten minutes: the visit after the change (a new tab) plays
// the version it has, finds the new one and says so in one line; the
// line's button plays the new one at once, script and all, and so does
// the next visit; offline that is what plays.
TEST(PageUpdateTest, NextVisitFindsANewVersionOnAStaticHost)
{
    PageCopy copy(fs::path(kWebFolder).parent_path() / "web", "games/glidonaut", {});
    fs::path game = copy.root / "games/glidonaut";
    fs::path buildB = copy.root / "build-b";
    makeBuildB(game, buildB);
    BrowserPage page;
    page.driverFlags = {"--static-host"};
    ASSERT_TRUE(page.start(copy.root.string())) << page.error;
    ASSERT_TRUE(page.open("games/glidonaut/")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    ASSERT_TRUE(page.waitFor(kControlled, kLoadMs)) << "no service worker took the page: " << page.error;
    ASSERT_TRUE(page.waitFor(kCachedWholly, kLoadMs)) << "the build's files are not all kept";
    EXPECT_EQ(page.eval("document.getElementById('update').hidden"), true) << "a first visit says it has a new version";

    for (const auto& entry : fs::directory_iterator(buildB))
        fs::copy_file(entry.path(), game / entry.path().filename(), fs::copy_options::overwrite_existing);

    ASSERT_TRUE(page.open("games/glidonaut/")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    EXPECT_EQ(page.eval(kBuildB), false) << "the visit mixes in the new version's page";
    ASSERT_TRUE(page.waitFor("document.documentElement.dataset.updateReady === '1'", kLoadMs))
        << "the visit after the change did not find the new version";
    std::string line = page.eval("(() => { const u = document.getElementById('update');"
                                 " return u.getClientRects().length > 0 ? u.innerText : ''; })()")
                           .get<std::string>();
    EXPECT_NE(line.find("new version"), std::string::npos) << "the page does not say so: \"" << line << "\"";
    Snapshot none;
    EXPECT_TRUE(page.click("#no")) << page.error;
    EXPECT_TRUE(pollUntil([&] { return looksLikeMenu(none = page.canvas()); }, kAppearMs, 40))
        << "the old version does not play on: " << keepPicture(none);

    ASSERT_TRUE(page.click("#update-now")) << page.error;
    EXPECT_TRUE(pollUntil([&] { return page.eval(kBuildB) == true; }, kLoadMs, 100))
        << "the next start did not play the new version";
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    EXPECT_EQ(page.eval("fetch('glidonaut.js').then((r) => r.text()).then((t) => t.includes('// build B'))"), true)
        << "the new version's page runs another script";
    EXPECT_EQ(page.eval("document.getElementById('update').hidden"), true);

    ASSERT_TRUE(page.open("games/glidonaut/")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    EXPECT_EQ(page.eval(kBuildB), true) << "the next visit did not play the new version";

    ASSERT_TRUE(page.call({{"cmd", "offline"}, {"on", true}}) != nullptr) << page.error;
    ASSERT_TRUE(page.call({{"cmd", "reload"}}) != nullptr) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << "offline, the page did not come back";
    EXPECT_EQ(page.eval(kBuildB), true) << "offline, another version plays";
    ASSERT_TRUE(page.click("#no")) << page.error;
    Snapshot menu;
    EXPECT_TRUE(pollUntil([&] { return looksLikeMenu(menu = page.canvas()); }, kAppearMs, 40))
        << "offline, the new version never showed its menu: " << keepPicture(menu);
    ASSERT_TRUE(page.call({{"cmd", "offline"}, {"on", false}}) != nullptr) << page.error;
    for (const std::string& problem : page.problems()) ADD_FAILURE() << "on the page: " << problem;
    page.stop();
}

// Installed from a sub-path of a host, the app opens at that sub-path, as
// the browser reads the manifest (its start and its scope), and plays.
TEST(PageInstallTest, AppFromASubPathStartsThere)
{
    PageCopy copy(fs::path(kWebFolder).parent_path() / "web", "games/glidonaut", {});
    BrowserPage page;
    ASSERT_TRUE(page.start(copy.root.string())) << page.error;
    ASSERT_TRUE(page.open("games/glidonaut/")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << page.error;
    nlohmann::json read = page.call({{"cmd", "devtools"}, {"method", "Page.getAppManifest"}});
    ASSERT_TRUE(read.is_object() && read.contains("manifest")) << page.error << " " << read.dump();
    EXPECT_EQ(read["errors"].size(), 0u) << read["errors"].dump();
    std::string start = read["manifest"].value("startUrl", "");
    EXPECT_EQ(start, page.origin + "/games/glidonaut/");
    EXPECT_EQ(read["manifest"].value("scope", ""), page.origin + "/games/glidonaut/");
    ASSERT_EQ(start.rfind(page.origin + "/", 0), 0u) << start;

    ASSERT_TRUE(page.open(start.substr(page.origin.size() + 1))) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionShown, kLoadMs)) << "the app's start shows no game";
    ASSERT_TRUE(page.click("#no")) << page.error;
    Snapshot menu;
    EXPECT_TRUE(pollUntil([&] { return looksLikeMenu(menu = page.canvas()); }, kAppearMs, 40))
        << "the app's start never showed the menu: " << keepPicture(menu);
    for (const std::string& problem : page.problems()) ADD_FAILURE() << "on the page: " << problem;
    page.stop();
}

// Both pages draw only through the game's own GL layer: the module hands
// its drawing to the layer's webgl* calls and no OpenGL call of the game
// is left to Emscripten's WebGL library, whose functions the script would
// then carry (a glScissor missing from the layer would be Emscripten's,
// on a context state the layer does not know).
TEST(PageModuleTest, EveryGlCallIsTheLayersOwn)
{
    const fs::path test(kWebFolder);
    for (const fs::path& folder : {test.parent_path() / "web", test}) {
        SCOPED_TRACE(folder.string());
        std::string script = readFile(folder / "glidonaut.js");
        ASSERT_NE(script.find("function _webglDraw("), std::string::npos) << "the layer's WebGL end is missing";
        for (const char* prefix : {"function _gl", "function _emscripten_gl"}) {
            for (size_t at = script.find(prefix); at != std::string::npos; at = script.find(prefix, at + 1)) {
                size_t name = at + strlen(prefix);
                if (name < script.size() && isupper((unsigned char)script[name]))
                    ADD_FAILURE() << "the module calls Emscripten's "
                                  << script.substr(at + 10, script.find('(', at) - at - 10);
            }
        }
    }
}
