// The real game when it cannot start on the display it was given: the
// message names the cause and the display, the question keeps its title
// when hardly any file can be opened, and a player who started the game
// from a desktop menu (no terminal to read the output on) is shown the
// message too.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

#include "fixture.h"
#include "platform/linux/dialog.h"

namespace fs = std::filesystem;

namespace {

const char* const kStartFailure = "Couldn't initialize SDL: ";

// The lines of the output that begin with the text.
std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

// An authority file as xauth writes it, with one key that serves every
// address and display.
void writeAuthority(const fs::path& path, const std::string& cookie)
{
    std::string data;
    auto counted = [&](const std::string& s) {
        data += char(s.size() >> 8);
        data += char(s.size() & 0xff);
        data += s;
    };
    data += "\xff\xff";   // any address
    counted("");
    counted("");          // any display
    counted("MIT-MAGIC-COOKIE-1");
    counted(cookie);
    std::ofstream(path, std::ios::binary) << data;
}

std::string randomCookie()
{
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < 16; i++) cookie += char(random() & 0xff);
    return cookie;
}

// A key of the game's desktop entry, as the desktop's menus read it.
std::string desktopEntry(const std::string& key)
{
    std::ifstream in(std::string(GLIDONAUT_SOURCE_DIR) + "/dist/glidonaut.desktop");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return "";
}

class StartFailureTest : public HostileWindowTest {
protected:
    // The game started on the display, in a work folder with the data.
    void startGame(const EnvChanges& env, std::vector<std::string> argv = {})
    {
        ASSERT_TRUE(game.makeWorkDir());
        game.copyData();
        ASSERT_TRUE(game.startIn(env, argv));
    }

    void expectEndsWithStatusOne()
    {
        ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game does not end; output:\n" << game.output();
        EXPECT_EQ(game.exitStatus, 1);
    }

    // The question answered No once it has the focus.
    void answerNo()
    {
        ASSERT_NE(waitForDialog(), 0u);
        pollUntil([&] { return questionHasFocus(); }, kSettleMs / 4);
        pressKey("Escape");
    }

    // A window titled as the question that is not the question: the
    // message, whose height follows its text.
    Window waitForMessage(int timeoutMs)
    {
        Window found = 0;
        pollUntil([&] {
            for (Window w : x.findWindows(kDialogTitle))
                if (x.geometry(w).height != kDialogHeight) found = w;
            return found != 0 || game.hasExited();
        }, timeoutMs);
        return found;
    }
};

// An X server that wants a key: the game says that this server refused it,
// with the server's own reason and what the authority file gave it, and
// nothing about a missing display; the question says the same. With the
// right key the game runs, so the refusals are the keys' doing.
struct KeyCase {
    const char* name;
    enum { Right, Wrong, FileMissing, FileEmpty } key;
    const char* serverReason;   // as the X server words it
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The test itself, and the tools it types with, hold the right key.
class StartFailureRefusedDisplay : public StartFailureTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void TearDown() override
    {
        StartFailureTest::TearDown();
        unsetenv("XAUTHORITY");
    }
};

TEST_P(StartFailureRefusedDisplay, NamesTheServerTheReasonAndTheKey)
{
    const KeyCase& c = GetParam();
    ASSERT_TRUE(game.makeWorkDir());
    fs::path serverKeys = fs::path(game.workDir) / "server-keys";
    std::string cookie = randomCookie();
    writeAuthority(serverKeys, cookie);
    ASSERT_TRUE(xvfb.start(1024, 768, {"-auth", serverKeys.string()}));
    setenv("XAUTHORITY", serverKeys.c_str(), 1);
    fs::path authority = fs::path(game.workDir) / "player-keys";
    if (c.key == KeyCase::Right) writeAuthority(authority, cookie);
    if (c.key == KeyCase::Wrong) writeAuthority(authority, randomCookie());
    if (c.key == KeyCase::FileEmpty) std::ofstream{authority};
    if (c.key == KeyCase::FileMissing) authority /= "missing";
    ASSERT_TRUE(x.open()) << "the test cannot reach its own display";

    game.copyData();
    ASSERT_TRUE(game.startIn({{"XAUTHORITY", authority.string()}, {"WAYLAND_DISPLAY", kUnset}}));
    if (c.key == KeyCase::Right) {
        Window w = answerAndReachMenu();
        ASSERT_NE(w, 0u);
        quitFromMenu(w);
        return;
    }
    expectEndsWithStatusOne();
    std::string output = game.output();
    SCOPED_TRACE("output:\n" + output);
    std::string note = c.key == KeyCase::Wrong       ? "with the key from " + authority.string()
                       : c.key == KeyCase::FileEmpty ? "no key for this display in " + authority.string()
                                                     : "the authority file " + authority.string() +
                                                           " cannot be read: No such file or directory";
    std::string cause = "the X server of display " + xvfb.name + " refused the connection: " +
                        c.serverReason + " (" + note + ")";
    EXPECT_EQ(linesStartingWith(output, kStartFailure), std::vector<std::string>{kStartFailure + cause});
    // The question could not be put either; a start that fails does not
    // first announce a full screen that never comes.
    EXPECT_EQ(linesStartingWith(output, "Couldn't ask"), std::vector<std::string>{});
    EXPECT_EQ(output.find("offscreen"), std::string::npos);
}

const KeyCase kKeyCases[] = {
    {"RightKey", KeyCase::Right, ""},
    {"WrongKey", KeyCase::Wrong, "Invalid MIT-MAGIC-COOKIE-1 key"},
    {"NoKeyInTheFile", KeyCase::FileEmpty, "Authorization required, but no authorization protocol specified"},
    {"NoAuthorityFile", KeyCase::FileMissing,
     "Authorization required, but no authorization protocol specified"},
};

INSTANTIATE_TEST_SUITE_P(Keys, StartFailureRefusedDisplay, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// A display with no server behind it is named as such, with the error of
// the connection.
TEST_F(StartFailureTest, NamesADisplayWithoutServer)
{
    startGame({{"DISPLAY", ":1999"}, {"WAYLAND_DISPLAY", kUnset}});
    expectEndsWithStatusOne();
    std::string output = game.output();
    SCOPED_TRACE("output:\n" + output);
    std::vector<std::string> lines = linesStartingWith(output, kStartFailure);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(std::string(kStartFailure) + "no X server answers on display :1999 (", 0), 0u);
    EXPECT_EQ(output.find("offscreen"), std::string::npos);
}

// With four files open at most, neither the question nor the game can
// reach the display, and both say that the limit is the cause.
TEST_F(StartFailureTest, NamesTooFewFileDescriptors)
{
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    startGame({}, {"prlimit", "--nofile=4", GLIDONAUT_BINARY});
    expectEndsWithStatusOne();
    std::string output = game.output();
    SCOPED_TRACE("output:\n" + output);
    std::string cause = "too few file descriptors to reach display " + xvfb.name +
                        " (at most 4 may be open at once)";
    EXPECT_EQ(linesStartingWith(output, kStartFailure), std::vector<std::string>{kStartFailure + cause});
    // The question could not be put either; a start that fails does not
    // first announce a full screen that never comes.
    EXPECT_EQ(linesStartingWith(output, "Couldn't ask"), std::vector<std::string>{});
}

// With five files, the question's window opens, and it keeps its title,
// by which the player (and a window manager's task list) knows it.
TEST_F(StartFailureTest, QuestionKeepsItsTitleWithFiveFiles)
{
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    startGame({}, {"prlimit", "--nofile=5", GLIDONAUT_BINARY});
    Window w = 0;
    pollUntil([&] {
        w = x.findWindow(kDialogTitle);
        return w != 0 || game.hasExited();
    }, kAppearMs);
    ASSERT_NE(w, 0u) << "no window titled " << kDialogTitle << "; output:\n" << game.output();
    // The title and the icon title are set one after the other.
    pollUntil([&] { return x.iconName(w) == kDialogTitle; }, kSettleMs);
    EXPECT_EQ(x.windowName(w), kDialogTitle);
    EXPECT_EQ(x.iconName(w), kDialogTitle);
}

// A player who started the game from a desktop menu reads no output: when
// the game window cannot open (here on a server without OpenGL), the
// message is shown in a window like the question's, until the player
// presses OK; the output has it once, as ever.
TEST_F(StartFailureTest, ShowsTheMessageWhenNoTerminalReadsIt)
{
    ASSERT_TRUE(xvfb.start(1024, 768, {"-extension", "GLX"}));
    ASSERT_TRUE(x.open());
    startGame({});
    answerNo();
    Window message = waitForMessage(kAppearMs);
    ASSERT_NE(message, 0u) << "no message window; output:\n" << game.output();
    EXPECT_FALSE(game.hasExited()) << "the game ended before the player saw the message";

    // Dark text on the light face above the button, and the blue frame of
    // the default button below it.
    auto blueOf = [](const Snapshot& p) {
        int blue = 0;
        for (const Rgb& c : p.pixels) blue += c.b > 150 && c.r < 60 && c.g < 130;
        return blue;
    };
    auto drawn = [&](const Snapshot& p) {
        return p.medianLuminance(0, 0, p.width, p.height) > 200 &&
               p.countBelow(0, 0, p.width, p.height / 2, 100) > 40 && blueOf(p) > 100;
    };
    Snapshot s = waitForPicture(message, drawn);
    EXPECT_TRUE(drawn(s)) << "no text above a default button; " << keepPicture(s);
    EXPECT_GT(s.width, kDialogWidth) << "the message does not fit the question's width";

    ASSERT_TRUE(focus(x, message));
    pressKey("Return");
    expectEndsWithStatusOne();
    std::string output = game.output();
    std::vector<std::string> lines = linesStartingWith(output, "Couldn't set video mode: ");
    EXPECT_EQ(lines.size(), 1u) << output;
}

// Started from a terminal, the player reads the output there: the game
// ends by itself, with no window of its message waiting for OK.
TEST_F(StartFailureTest, OnlyPrintsTheMessageOnATerminal)
{
    ASSERT_TRUE(xvfb.start(1024, 768, {"-extension", "GLX"}));
    ASSERT_TRUE(x.open());
    game.outputTo = OutputTo::Terminal;
    startGame({});
    answerNo();
    expectEndsWithStatusOne();
}

// Where no window can be shown at all, the message goes to the desktop's
// notifications through notify-send (here a stand-in on the PATH that
// records what it was given, since the test has no notification service):
// under the game's name and icon, as a critical notice, which a desktop
// keeps on the screen until the player has seen it.
TEST_F(StartFailureTest, NotifiesTheDesktopWhenNoWindowCanOpen)
{
    ASSERT_TRUE(game.makeWorkDir());
    fs::path bin = fs::path(game.workDir) / "bin", record = fs::path(game.workDir) / "notice.txt";
    fs::create_directory(bin);
    std::ofstream(bin / "notify-send") << "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > '"
                                       << record.string() << "'\n";
    fs::permissions(bin / "notify-send", fs::perms::owner_all);
    game.copyData();
    ASSERT_TRUE(game.startIn({{"DISPLAY", ":1999"},
                               {"WAYLAND_DISPLAY", kUnset},
                               {"PATH", bin.string() + ":" + getenv("PATH")}}));
    expectEndsWithStatusOne();
    std::string output = game.output();
    std::vector<std::string> lines = linesStartingWith(output, kStartFailure);
    ASSERT_EQ(lines.size(), 1u) << output;
    std::ifstream in(record);
    std::stringstream notice;
    notice << in.rdbuf();
    std::string text = notice.str();
    std::string name = desktopEntry("Name"), icon = desktopEntry("Icon");
    ASSERT_FALSE(name.empty() || icon.empty()) << "the desktop entry names no game or icon";
    EXPECT_EQ(text, "--app-name=" + name + "\n--icon=" + icon + "\n--urgency=critical\n" + name +
                        " could not start\n" + lines[0] + "\n")
        << "notify-send was given:\n" << text;
}

}  // namespace
