#include "wine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

const char* const kWindowsGame = GLIDONAUT_WINDOWS_GAME_DIR "/glidonaut.exe";
const char* const kWindowsScenes = GLIDONAUT_WINDOWS_GAME_DIR "/glidonaut_scenes.exe";

// wineboot on a loaded machine; a game's Wine server ending.
const int kPrefixMs = 300000;
const int kServerEndMs = 30000;

bool windowsBuildPresent()
{
    return fs::exists(kWindowsGame) && fs::exists(kWindowsScenes) &&
           fs::exists(fs::path(GLIDONAUT_WINDOWS_DLL_DIR) / "SDL.dll");
}

// No prompt to install Wine's .NET or browser engine, no Wine debugging
// lines in the output.
static EnvChanges quietWine(const std::string& prefix)
{
    return {{"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
}

// The build folder's prefix, made by the first test that needs it while
// the others wait on the lock. It is ready once wineboot has made it and its
// server has ended, having written the registry out.
static bool sharedPrefixReady(std::string& reason)
{
    const std::string prefix = GLIDONAUT_WINE_PREFIX;
    const std::string ready = prefix + "/glidonaut-ready";
    fs::create_directories(fs::path(prefix).parent_path());
    int lock = open((prefix + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        reason = "cannot lock " + prefix + ".lock";
        if (lock >= 0) close(lock);
        return false;
    }
    bool ok = fs::exists(ready);
    if (!ok) {
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
        std::string env;
        for (const auto& v : quietWine(prefix)) env += v.first + "=" + v.second + " ";
        std::string command = "env " + env + "wineboot -i >/dev/null 2>&1 && env " + env +
                              "wineserver -w";
        ok = runProgram({"sh", "-c", command}, kPrefixMs) == 0 && fs::exists(prefix + "/system.reg");
        if (ok) std::ofstream(ready) << "made by wineboot -i\n";
        else reason = "wineboot could not make the Wine prefix " + prefix;
    }
    flock(lock, LOCK_UN);
    close(lock);
    return ok;
}

// Every file of the shared prefix hard-linked, its folders made anew and
// its links to the drives kept as links (z: is the root of this machine),
// but the registry, which Wine writes in place, copied.
static bool copyPrefix(const std::string& from, const std::string& to)
{
    if (runProgram({"cp", "-al", from, to}, kServerEndMs) != 0) return false;
    std::error_code error;
    for (const char* reg : {"system.reg", "user.reg", "userdef.reg"}) {
        fs::path file = fs::path(to) / reg;
        if (!fs::exists(file)) continue;
        fs::remove(file);
        fs::copy_file(fs::path(from) / reg, file, error);
        if (error) return false;
    }
    return true;
}

void WineGameTest::SetUp()
{
    if (!windowsBuildPresent())
        GTEST_SKIP() << "the Windows build was not built (make windows builds " << kWindowsGame << ")";
    std::string reason;
    ASSERT_TRUE(sharedPrefixReady(reason)) << reason;
}

void WineGameTest::TearDown()
{
    game.kill();
    // The prefix's Wine server, and the programs it keeps (explorer, the
    // services), end with it.
    if (!prefix.empty()) {
        EnvChanges env = quietWine(prefix);
        std::string command;
        for (const auto& v : env) command += v.first + "=" + v.second + " ";
        runProgram({"sh", "-c", "env " + command + "wineserver -k; env " + command + "wineserver -w"},
                   kServerEndMs);
    }
    GameWindowTest::TearDown();
}

EnvChanges WineGameTest::wineEnvironment(const EnvChanges& changes) const
{
    EnvChanges env = quietWine(prefix);
    for (const auto& change : changes) env[change.first] = change.second;
    return env;
}

void WineGameTest::launchWine(DataFolder data, int screenWidth, int screenHeight,
                              const EnvChanges& env, std::vector<std::string> argv)
{
    prepareWine(data, screenWidth, screenHeight);
    if (HasFatalFailure()) return;
    if (argv.empty()) argv = {"wine", "glidonaut.exe"};
    ASSERT_TRUE(game.startIn(wineEnvironment(env), argv)) << "cannot start wine";
}

void WineGameTest::prepareWine(DataFolder data, int screenWidth, int screenHeight)
{
    ASSERT_TRUE(xvfb.start(screenWidth, screenHeight));
    ASSERT_TRUE(x.open()) << "cannot connect to " << xvfb.name;
    x.watchRootMessages();
    ASSERT_TRUE(game.makeWorkDir());
    if (data == DataFolder::Linked) game.copyData();
    fs::path folder = game.workDir;
    for (const char* file : {"glidonaut.exe", "glidonaut_scenes.exe"})
        fs::copy_file(fs::path(GLIDONAUT_WINDOWS_GAME_DIR) / file, folder / file);
    for (const char* dll : {"SDL.dll", "SDL_mixer.dll"})
        fs::copy_file(fs::path(GLIDONAUT_WINDOWS_DLL_DIR) / dll, folder / dll);
    prefix = (folder / "wine-prefix").string();
    ASSERT_TRUE(copyPrefix(GLIDONAUT_WINE_PREFIX, prefix)) << "cannot copy the Wine prefix";
}

int WineGameTest::runInWine(const std::vector<std::string>& argv, int timeoutMs)
{
    GameProcess run;
    run.workDir = game.workDir;
    run.outputPath = game.workDir + "/run-output.txt";
    run.audioPath = game.audioPath;
    std::vector<std::string> args = argv;
    args.insert(args.begin(), "wine");
    if (!run.startIn(wineEnvironment({}), args)) return -1;
    bool ended = run.waitForExit(timeoutMs);
    run.workDir.clear();   // the game's own folder stays
    return ended ? run.exitStatus : -1;
}

Window WineGameTest::waitForBox()
{
    Window box = x.waitForWindow(kDialogTitle, kAppearMs);
    EXPECT_NE(box, 0u) << "no message box titled \"" << kDialogTitle << "\"; wine said:\n"
                       << game.output() << game.errors();
    if (!box) return 0;
    // No window manager runs on the display to give the box the focus.
    EXPECT_TRUE(focus(x, box)) << "the message box does not take the keyboard focus";
    return box;
}

Window WineGameTest::answerBox(const std::vector<std::string>& keys)
{
    if (!waitForBox()) return 0;
    for (const std::string& key : keys) pressKey(key);
    Window w = x.waitForWindow(kGameCaption, kAppearMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << kGameCaption << "\" after the answer; messages:\n"
                     << messages();
    return w;
}

Window WineGameTest::launchWineWindowed(DataFolder data, const EnvChanges& env)
{
    launchWine(data, 1024, 768, env);
    if (HasFatalFailure()) return 0;
    Window w = answerBox({"n"});
    if (!w) return 0;
    EXPECT_TRUE(focus(x, w)) << "the game window does not take the keyboard focus";
    return w;
}

Window WineGameTest::launchWineToMenu(DataFolder data, const EnvChanges& env)
{
    Window w = launchWineWindowed(data, env);
    if (!w) return 0;
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    return looksLikeMenu(menu) ? w : 0;
}

std::string WineGameTest::messages() const
{
    std::ifstream in(game.workDir + "/stdout.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
