// Where the Windows game's messages go, and that it plays on without its
// data folder and without a sound device. Started by a double-click there
// is no console: the messages go to stdout.txt beside the exe, where SDL's
// main shim points standard output. Started from a console (cmd here, in a
// terminal), they go to that console, and no window of a console of the
// game's own opens.
#include "wine.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

const char* const kDataMessages[] = {
    "  Failed to load icon.bmp",
    "  Mix_LoadWAV: Couldn't open ./data/collect.ogg",
    "  Mix_LoadWAV: Couldn't open ./data/jump.ogg",
    "  Mix_LoadWAV: Couldn't open ./data/jump2.ogg",
};

// A terminal's transcript as the text it shows: Wine's console writes each
// character with cursor escapes around it and moves the cursor on over a
// space; line ends come as carriage return and line feed.
std::string shownText(const std::string& transcript)
{
    std::string text = std::regex_replace(transcript, std::regex("\x1b\\[1C"), " ");
    text = std::regex_replace(text, std::regex("\x1b\\[[?0-9;]*[A-Za-z]"), "");
    text = std::regex_replace(text, std::regex("\r+\n"), "\n");
    return text;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class StartedFrom { DoubleClick, Console };

struct StartCase {
    const char* name;
    StartedFrom from;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace

class MessagesWithoutData : public WineGameTest, public ::testing::WithParamInterface<StartCase> {};

// The game's messages about the missing files, each once, where the
// player reads them; then the menu, and a level.
TEST_P(MessagesWithoutData, SaysWhatIsMissingAndPlays)
{
    bool console = GetParam().from == StartedFrom::Console;
    const std::string transcript = "console.txt";
    // script(1) gives cmd a terminal, as a console window would.
    std::vector<std::string> argv;
    if (console) argv = {"script", "-qfec", "wine cmd /c glidonaut.exe", transcript};
    launchWine(DataFolder::Missing, 1024, 768, {}, argv);
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerBox({"n"});
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(focus(x, w));
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    ASSERT_TRUE(looksLikeMenu(menu)) << keepPicture(menu);

    std::string where = console ? "the console" : "stdout.txt";
    auto shown = [&] {
        return console ? shownText(fileText(game.workDir + "/" + transcript)) : messages();
    };
    EXPECT_TRUE(pollUntil([&] { return shown().find(kDataMessages[3]) != std::string::npos; },
                          kSettleMs))
        << where << " holds:\n" << shown();
    std::string text = shown();
    for (const char* line : kDataMessages) {
        EXPECT_EQ(countLines(text, line), 1) << line << " in " << where;
    }
    if (console) {
        EXPECT_EQ(messages(), "") << "the messages went to stdout.txt too";
    }

    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "no level without the data folder";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, MessagesWithoutData,
    ::testing::Values(StartCase{"ByDoubleClick", StartedFrom::DoubleClick},
                      StartCase{"FromAConsole", StartedFrom::Console}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// With Wine's sound drivers taken away, Windows has no sound device: the
// game says so once, and plays a level to its drive silently.
class MessagesTest : public WineGameTest {};

TEST_F(MessagesTest, WithoutASoundDeviceSaysSoOnceAndPlays)
{
    EnvChanges noSound = {{"SDL_AUDIODRIVER", kUnset},
                          {"WINEDLLOVERRIDES", "mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="}};
    Window w = launchWineToMenu(DataFolder::Linked, noSound);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving));
    std::string text = messages();
    EXPECT_EQ(countLines(text, "  No sound"), 1) << "stdout.txt holds:\n" << text;
    EXPECT_FALSE(game.hasExited());
}

// A start that fails (here SDL told to use a video driver it does not
// have) says why in stdout.txt and in a message box of the game's title,
// and ends with status 1 once the player has read it.
TEST_F(MessagesTest, FailedStartSaysWhyInAMessageBoxAndEndsWithStatusOne)
{
    launchWine(DataFolder::Linked, 1024, 768, {{"SDL_VIDEODRIVER", "none-such"}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForBox(), 0u);
    pressKey("n");
    EXPECT_TRUE(pollUntil([&] { return messages().find("Couldn't initialize SDL: ") != std::string::npos; },
                          kAppearMs))
        << "stdout.txt holds:\n" << messages();
    Window box = 0;
    ASSERT_TRUE(pollUntil([&] { return (box = x.findWindow(kDialogTitle)) != 0; }, kAppearMs))
        << "no message box says why the game did not start";
    EXPECT_FALSE(game.hasExited()) << "the game ended before the player saw why";
    ASSERT_TRUE(focus(x, box));
    ASSERT_TRUE(pressUntilExit("Return")) << "the message box did not end the game";
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_EQ(countLines(messages(), "Couldn't initialize SDL: "), 1) << messages();
}
