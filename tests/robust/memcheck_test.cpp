// One short real session under valgrind's memcheck: the menu, a level
// built and driven, back to the menu and out. The GL driver and the X
// libraries have reports of their own, which tests/robust/gl.supp silences
// where it can; the test fails on any error whose stack passes through the
// game's own sources.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fixture.h"

namespace fs = std::filesystem;

namespace {

// Everything is many times slower under memcheck.
const int kSlowMs = 480000;
const int kHoldMs = 1500;   // longer than the slowest frame, so no press is missed

std::set<std::string> gameSourceFiles()
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GLIDONAUT_SOURCE_DIR) / "src"))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

// The error reports of a memcheck log whose own stack (not the stacks of
// where the memory came from) has a frame in one of the files.
std::vector<std::string> errorsInGameCode(const std::string& log, const std::set<std::string>& files)
{
    std::vector<std::string> found;
    std::istringstream in(log);
    std::string line, report;
    bool inStack = false, ours = false;
    auto finish = [&] {
        if (ours) found.push_back(report);
        report.clear();
        inStack = ours = false;
    };
    while (std::getline(in, line)) {
        size_t end = line.find("== ");
        if (line.rfind("==", 0) != 0 || end == std::string::npos) continue;
        std::string body = line.substr(end + 3);
        if (body.empty()) {
            finish();
            continue;
        }
        if (body[0] != ' ') {
            finish();
            report = body + "\n";
            inStack = true;
            continue;
        }
        if (report.empty()) continue;
        report += body + "\n";
        bool frame = body.find(" at 0x") != std::string::npos || body.find(" by 0x") != std::string::npos;
        if (!frame) {
            inStack = false;
            continue;
        }
        if (!inStack) continue;
        size_t open = body.rfind('(');
        size_t colon = body.rfind(':');
        if (open != std::string::npos && colon != std::string::npos && colon > open)
            ours = ours || files.count(body.substr(open + 1, colon - open - 1)) > 0;
    }
    finish();
    return found;
}

class MemcheckTest : public HostileWindowTest {
protected:
    // What is on the display, for the report of a session that got stuck.
    std::string windowList()
    {
        std::string list;
        FILE* tree = popen(("xwininfo -root -tree -display " + xvfb.name).c_str(), "r");
        if (!tree) return list;
        char line[512];
        while (fgets(line, sizeof line, tree))
            if (strstr(line, "\"")) list += line;
        pclose(tree);
        return list;
    }

    void hold(Window w, const char* key)
    {
        focus(x, w);
        pressKey(key, kHoldMs);
    }

    // The key flags are held states: a press and its release drained in
    // the same frame leave nothing set, and under valgrind on a loaded
    // machine one frame can outlast any fixed hold. A key whose effect the
    // test waits for is held down until the picture shows it.
    bool holdUntil(Window w, const char* key, const std::function<bool(const Snapshot&)>& test)
    {
        for (int attempt = 0; attempt < 3; attempt++) {
            focus(x, w);
            xdotool({"keydown", key});
            bool shown = test(waitForPicture(w, test, kSlowMs / 4));
            xdotool({"keyup", key});
            if (shown) return true;
        }
        return false;
    }
};

TEST_F(MemcheckTest, ASessionHasNoInvalidAccessInTheGame)
{
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    // A desktop's session bus, which SDL joins. One log per process.
    // Libraries may fork helpers that then run another program (the
    // session bus's autolaunch does); the log of such a child ends at that
    // point, without a summary, and only the game's own process must finish
    // its log.
    SessionBus bus;
    ASSERT_TRUE(bus.start());
    std::string log = game.workDir + "/memcheck.%p.txt";
    ASSERT_TRUE(game.startIn({{"DBUS_SESSION_BUS_ADDRESS", bus.address}},
                        {"valgrind", "--tool=memcheck", "--error-limit=no", "--num-callers=40",
                         "--leak-check=no", "--track-origins=no",
                         "--suppressions=" GLIDONAUT_SOURCE_DIR "/tests/robust/gl.supp",
                         "--log-file=" + log, GLIDONAUT_BINARY}));

    std::string mainLog = "memcheck." + std::to_string(game.pid) + ".txt";
    ASSERT_NE(waitForWindowWhileRunning(kDialogTitle, kSlowMs), 0u);
    // The question may take its time to listen, and SDL may make its window
    // anew on the way: No is pressed on each new question window, and again
    // on one that stays, until the game's window is there.
    Window asked = 0;
    int waited = 0;
    pollUntil([&] {
        if (x.findWindow(kGameCaption) || game.hasExited()) return true;
        Window dialog = x.findWindow(kDialogTitle);
        waited += 200;
        if (dialog && (dialog != asked || waited >= 15000)) {
            if (focus(x, dialog)) pressKey("Escape", kHoldMs);
            asked = dialog;
            waited = 0;
        }
        return false;
    }, kSlowMs, 200);
    Window w = waitForWindowWhileRunning(kGameCaption, kSlowMs);
    ASSERT_NE(w, 0u) << "windows on the display:\n" << windowList();
    focus(x, w);
    ASSERT_TRUE(looksLikeMenuFrame(waitForPicture(w, looksLikeMenuFrame, kSlowMs))) << "no menu";

    ASSERT_TRUE(holdUntil(w, "space", looksLikeIntro)) << "no introduction";
    ASSERT_TRUE(holdUntil(w, "space", looksLikeBuild)) << "no build phase";
    hold(w, "space");
    hold(w, "Up");
    ASSERT_TRUE(holdUntil(w, "Return", looksLikeDriving)) << "no drive phase";
    hold(w, "space");
    hold(w, "r");
    ASSERT_TRUE(holdUntil(w, "Escape", looksLikeMenuFrame)) << "no way back to the menu";
    // The last press, too, is held until it has done its work.
    focus(x, w);
    xdotool({"keydown", "Escape"});
    bool ended = game.waitForExit(kSlowMs);
    xdotool({"keyup", "Escape"});
    ASSERT_TRUE(ended) << "the game did not end";
    EXPECT_EQ(game.exitStatus, 0);

    int logs = 0;
    for (const auto& entry : fs::directory_iterator(game.workDir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("memcheck.", 0) != 0) continue;
        logs++;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (name == mainLog) {
            EXPECT_NE(text.str().find("ERROR SUMMARY"), std::string::npos)
                << name << ": memcheck did not finish:\n" << text.str();
        }
        for (const std::string& e : errorsInGameCode(text.str(), gameSourceFiles()))
            ADD_FAILURE() << name << ":\n" << e;
    }
    EXPECT_GT(logs, 0) << "no memcheck log";
    EXPECT_TRUE(fs::exists(fs::path(game.workDir) / mainLog)) << "no log of the game's process";
}

// The log reader itself, on a report in the game and one in the driver.
TEST(MemcheckLog, TellsTheGamesErrorsFromTheDrivers)
{
    std::string log =
        "==7== Invalid read of size 4\n"
        "==7==    at 0x1: Track::collide(Vec2, float) (collision.cpp:40)\n"
        "==7==    by 0x2: main (main.cpp:12)\n"
        "==7==  Address 0x3 is 0 bytes after a block of size 2,000 alloc'd\n"
        "==7==    at 0x4: operator new[](unsigned long) (vg_replace_malloc.c:640)\n"
        "==7== \n"
        "==7== Conditional jump or move depends on uninitialised value(s)\n"
        "==7==    at 0x5: ??? (in /usr/lib/dri/swrast_dri.so)\n"
        "==7==  Uninitialised value was created by a heap allocation\n"
        "==7==    at 0x6: createFonts() (text.cpp:30)\n"
        "==7== \n";
    std::vector<std::string> errors = errorsInGameCode(log, {"collision.cpp", "main.cpp", "text.cpp"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Invalid read of size 4\n", 0), 0u);
}

}  // namespace
