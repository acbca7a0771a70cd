// The real game on a machine that is not as it should be: damaged data
// files, no sound device, no display, and a window manager closing the
// window in the middle of anything.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <random>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data_files.h"
#include "fixture.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Empty, Truncated, RandomBytes, Directory, Fifo, Device, HugeBitmap };

struct DataCase {
    const char* file;
    Damage damage;
    const char* name;
};

const char* const kIconMessage = "  Failed to load icon.bmp";
const char* const kSoundMessage = "  Mix_LoadWAV: ";

// A valid 24-bit BMP of the given size, far larger than any icon.
void writeBitmap(const fs::path& path, int width, int height)
{
    int stride = (width * 3 + 3) & ~3;
    unsigned imageSize = unsigned(stride) * unsigned(height);
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; i++) header[at + i] = (unsigned char)(v >> (8 * i));
    };
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, unsigned(width));
    put32(22, unsigned(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, imageSize);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char*>(header), sizeof header);
    std::vector<char> row((size_t)stride);
    for (int x = 0; x < width; x++) row[size_t(x) * 3 + (x / 64) % 3] = char(0xc0);
    for (int y = 0; y < height; y++) out.write(row.data(), stride);
}

void damage(const fs::path& path, Damage how)
{
    std::error_code error;
    switch (how) {
    case Damage::Missing:
        fs::remove(path);
        break;
    case Damage::Empty:
        std::ofstream(path, std::ios::binary | std::ios::trunc);
        break;
    case Damage::Truncated:
        // Cut inside the file's own header, before any picture or sound.
        fs::resize_file(path, 40);
        break;
    case Damage::RandomBytes: {
        std::mt19937 rng(12345);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 8192; i++) out.put(char(rng() & 0xff));
        break;
    }
    case Damage::Directory:
        fs::remove(path);
        fs::create_directory(path);
        break;
    case Damage::Fifo:
        // Opened for reading, a pipe waits for a writer, and read, for data.
        fs::remove(path);
        mkfifo(path.c_str(), 0644);
        break;
    case Damage::Device:
        // Endless zeros, which a loader may read for ever.
        fs::remove(path);
        fs::create_symlink("/dev/zero", path);
        break;
    case Damage::HugeBitmap:
        writeBitmap(path, 4000, 4000);
        break;
    }
}

void PrintTo(const DataCase& c, std::ostream* os)
{
    *os << c.file << ' ' << c.name;
}

class HostileDamagedData : public HostileWindowTest, public ::testing::WithParamInterface<DataCase> {};

// Every damaged file is reported on its own line and skipped; the game
// reaches its menu and quits normally. A huge but valid icon is no fault:
// the window gets it, shrunk.
TEST_P(HostileDamagedData, IsReportedAndTheGameRuns)
{
    const DataCase& c = GetParam();
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    damage(fs::path(game.workDir) / "data" / c.file, c.damage);
    ASSERT_TRUE(game.startIn({}));

    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    bool huge = c.damage == Damage::HugeBitmap;
    if (huge) {
        // Shrunk to 256 x 256, the stripes 64 pixels wide of blue, green
        // and red come out 4 pixels wide.
        int width = 0, height = 0;
        std::vector<Rgb> icon;
        ASSERT_TRUE(x.icon(w, width, height, icon)) << "the window offers no icon";
        EXPECT_EQ(width, 256);
        EXPECT_EQ(height, 256);
        if (width == 256 && height == 256) {
            const struct {
                int x;
                Rgb colour;
            } stripes[] = {{1, {0, 0, 0xc0}}, {6, {0, 0xc0, 0}}, {10, {0xc0, 0, 0}}, {13, {0, 0, 0xc0}}};
            for (const auto& stripe : stripes)
                for (int y : {0, 128, 255}) {
                    const Rgb& p = icon[size_t(y) * 256 + stripe.x];
                    EXPECT_NEAR(p.r, stripe.colour.r, 2) << stripe.x << ", " << y;
                    EXPECT_NEAR(p.g, stripe.colour.g, 2) << stripe.x << ", " << y;
                    EXPECT_NEAR(p.b, stripe.colour.b, 2) << stripe.x << ", " << y;
                }
        }
    }
    quitFromMenu(w);
    std::string output = game.output();
    SCOPED_TRACE("output:\n" + output);

    bool icon = std::string(c.file) == kIconFile;
    // A valid icon too large for the window system is shrunk and used; only
    // one that does not load is reported.
    int iconLines = icon && !huge ? 1 : 0;
    int soundLines = icon ? 0 : 1;
    EXPECT_EQ(countLines(output, kIconMessage), iconLines);
    EXPECT_EQ(countLines(output, kSoundMessage), soundLines);
    // A file that is there but is no regular file is reported in the same
    // words as one that is missing.
    bool notThere = c.damage == Damage::Missing || c.damage == Damage::Fifo || c.damage == Damage::Device;
    if (!icon && notThere) {
        std::string line = std::string(kSoundMessage) + "Couldn't open ./data/" + c.file;
        EXPECT_NE(("\n" + output).find("\n" + line + "\n"), std::string::npos) << line;
    }
}

std::vector<DataCase> dataCases()
{
    struct Kind {
        Damage damage;
        const char* name;
    } kinds[] = {
        {Damage::Missing, "Missing"},         {Damage::Empty, "Empty"},
        {Damage::Truncated, "Truncated"},     {Damage::RandomBytes, "RandomBytes"},
        {Damage::Directory, "Directory"},     {Damage::Fifo, "Fifo"},
        {Damage::Device, "Device"},
    };
    std::vector<DataCase> cases;
    for (const char* f : kDataFiles)
        for (const Kind& k : kinds) cases.push_back({f, k.damage, k.name});
    return cases;
}

std::string dataCaseName(const ::testing::TestParamInfo<DataCase>& info)
{
    std::string file = info.param.file;
    file = file.substr(0, file.find('.'));
    file[0] = char(toupper(file[0]));
    return file + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EachFile, HostileDamagedData, ::testing::ValuesIn(dataCases()), dataCaseName);

// A valid picture far too large for an icon: the window system would refuse
// it as it is, and SDL would then never get through its shutdown.
INSTANTIATE_TEST_SUITE_P(HugeIcon, HostileDamagedData,
                         ::testing::Values(DataCase{kIconFile, Damage::HugeBitmap, "Huge"}),
                         dataCaseName);

// Without a sound device the game says so once, in its own words, the
// mixer refuses the three samples, each of which is reported, and the game
// plays on silently. The sound library's own complaints do not reach the
// terminal.
struct SoundCase {
    const char* name;
    const char* driver;
    const char* card;   // ALSA_CARD
};

void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileNoSoundDevice : public HostileWindowTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(HostileNoSoundDevice, TheGameRunsSilently)
{
    const SoundCase& c = GetParam();
    launchIn({{"SDL_AUDIODRIVER", c.driver}, {"ALSA_CARD", c.card}, {"SDL_DISKAUDIOFILE", kUnset}},
             true);
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    quitFromMenu(w);
    std::string output = game.output();
    std::string errors = game.errors();
    SCOPED_TRACE("output:\n" + output + "errors:\n" + errors);
    EXPECT_EQ(countLines(output, "  No sound: "), 1);
    EXPECT_EQ(countLines(output, kSoundMessage), 3);
    EXPECT_EQ(countLines(output, "Couldn't"), 0);
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos);
}

// "dsp" is a real driver whose device does not exist here; ALSA is asked
// for a card no machine has, which fills standard error with the library's
// configuration errors unless they are quieted; the last is no driver at
// all.
INSTANTIATE_TEST_SUITE_P(Drivers, HostileNoSoundDevice,
                         ::testing::Values(SoundCase{"DspWithoutDevice", "dsp", kUnset},
                                           SoundCase{"AlsaWithoutCard", "alsa", "glidonaut-none"},
                                           SoundCase{"NoSuchDriver", "nosuchdriver", kUnset}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             return std::string(info.param.name);
                         });

// Without a display the game says why and ends with status 1, at once. The
// reason is SDL's own, also when the full-screen question has already
// failed to start video the same way; a video driver asked for by name
// that cannot start says so.
struct DisplayCase {
    const char* name;
    const char* display;
    const char* driver;
    const char* message;   // the whole line, or its start when it ends in ": "
};

void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << "DISPLAY " << (c.display == kUnset ? "unset" : c.display) << ", SDL_VIDEODRIVER "
        << (c.driver == kUnset ? "unset" : c.driver);
}

class HostileNoDisplay : public HostileWindowTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(HostileNoDisplay, EndsWithStatusOneAndTheReason)
{
    const DisplayCase& c = GetParam();
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    // Without a runtime folder the Wayland library complains on standard
    // error at every connection SDL tries; the game's own line is enough.
    ASSERT_TRUE(game.startIn({{"DISPLAY", c.display},
                               {"WAYLAND_DISPLAY", kUnset},
                               {"XDG_RUNTIME_DIR", kUnset},
                               {"SDL_VIDEODRIVER", c.driver}}));
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game hangs without a display";
    std::string output = game.output();
    std::string errors = game.errors();
    SCOPED_TRACE("output:\n" + output + "errors:\n" + errors);
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_EQ(countLines(output, "Couldn't initialize SDL: "), 1);
    EXPECT_EQ(countLines(output, "Couldn't ask"), 0);
    EXPECT_EQ(errors.find("XDG_RUNTIME_DIR"), std::string::npos);
    EXPECT_EQ(countLines(output, "Couldn't get video information: "), 0);
    EXPECT_EQ(countLines(output, "Couldn't set video mode: "), 0);
    std::string message = c.message;
    bool prefix = message.compare(message.size() - 2, 2, ": ") == 0;
    std::istringstream lines(output);
    std::string line;
    int matching = 0;
    while (std::getline(lines, line)) {
        if (prefix)
            matching += line.compare(0, message.size(), message) == 0 && line.size() > message.size();
        else
            matching += line == message;
    }
    EXPECT_EQ(matching, 1) << "expected the line \"" << message << (prefix ? "...\"" : "\"");
}

std::string displayCaseName(const ::testing::TestParamInfo<DisplayCase>& info)
{
    return info.param.name;
}

const DisplayCase kDisplayCases[] = {
    {"Unset", kUnset, kUnset, "Couldn't initialize SDL: "},
    {"DeadServer", ":1999", kUnset, "Couldn't initialize SDL: "},
    {"X11AskedForWithDeadServer", ":1999", "x11", "Couldn't initialize SDL: x11 not available"},
    {"X11AskedForWithoutDisplay", kUnset, "x11", "Couldn't initialize SDL: x11 not available"},
    {"WaylandAskedForWithoutCompositor", kUnset, "wayland",
     "Couldn't initialize SDL: wayland not available"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileNoDisplay, ::testing::ValuesIn(kDisplayCases),
                         displayCaseName);

// The display going away under a running game (a desktop session ending):
// the game says so and ends with status 1 instead of spinning on a dead
// connection.
TEST_F(HostileWindowTest, DisplayGoneEndsTheGame)
{
    launchIn({}, true);
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    x.close();
    xvfb.stop();
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game went on without its display";
    std::string output = game.output();
    SCOPED_TRACE("output:\n" + output);
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_EQ(countLines(output, "Lost the connection to the display"), 1);
    expectNothingLeft();
}

// The same while the start-up question is up, before the game itself has
// started SDL: the game's own message, not Xlib's, and status 1.
TEST_F(HostileWindowTest, DisplayGoneDuringTheQuestionEndsTheGame)
{
    launchIn({}, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForDialog(), 0u);
    x.close();
    xvfb.stop();
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game went on without its display";
    std::string output = game.output(), errors = game.errors();
    SCOPED_TRACE("output:\n" + output + "\nerrors:\n" + errors);
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_EQ(countLines(output, "Lost the connection to the display"), 1);
    EXPECT_EQ(errors.find("XIO"), std::string::npos);
    expectNothingLeft();
}

// The window manager's close button, from every screen and game phase:
// the game ends at once with status 0, its windows are gone and it leaves
// no process behind.
enum class Moment { Title, Menu, Intro, Build, Drive, Exiting };

const char* const kMomentNames[] = {"Title", "Menu", "Intro", "Build", "Drive", "Exiting"};

void PrintTo(Moment m, std::ostream* os)
{
    *os << kMomentNames[int(m)];
}

class HostileClosedWindow : public HostileWindowTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(HostileClosedWindow, EndsTheGameCleanly)
{
    launchIn({}, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForWindowWhileRunning(kDialogTitle));
    Window w = answerQuestion("Escape");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(focus(x, w));

    // The title fade is short: for it, the close is sent the moment the
    // window is there.
    Moment m = GetParam();
    if (m != Moment::Title) {
        ASSERT_TRUE(looksLikeMenuFrame(waitForPicture(w, looksLikeMenuFrame))) << "no menu";
    }
    if (m == Moment::Intro || m == Moment::Build || m == Moment::Drive) {
        ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "no introduction";
    }
    if (m == Moment::Build || m == Moment::Drive) {
        ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "no build phase";
    }
    if (m == Moment::Drive) {
        pressKey("space");
        ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "no drive phase";
    }
    if (m == Moment::Exiting) xdotool({"keydown", "Escape"});

    x.sendClose(w);
    if (m == Moment::Exiting) xdotool({"keyup", "Escape"});
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game did not end after its window was closed";
    EXPECT_EQ(game.exitStatus, 0) << game.output();
    EXPECT_EQ(x.findWindow(kGameCaption), 0u);
    EXPECT_EQ(x.findWindow(kDialogTitle), 0u);
    expectNothingLeft();
}

std::string momentName(const ::testing::TestParamInfo<Moment>& info)
{
    return kMomentNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, HostileClosedWindow,
                         ::testing::Values(Moment::Title, Moment::Menu, Moment::Intro, Moment::Build,
                                           Moment::Drive, Moment::Exiting),
                         momentName);

// Started the way some launchers and services start programs: with
// standard files closed (the next file opened would take their numbers),
// or with output into a pipe whose reader has gone. A sample is missing,
// so the game prints a message after the question. It reaches the menu
// and quits normally all the same.
struct StreamCase {
    const char* name;
    bool closeInput;
    OutputTo output;
    bool closeErrors;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileUnusualStreams : public HostileWindowTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(HostileUnusualStreams, TheGameRunsAndQuitsNormally)
{
    const StreamCase& c = GetParam();
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    damage(fs::path(game.workDir) / "data" / kBounceSound, Damage::Missing);
    game.closeInput = c.closeInput;
    game.outputTo = c.output;
    game.closeErrors = c.closeErrors;
    ASSERT_TRUE(game.startIn({}));

    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    quitFromMenu(w);
    expectNothingLeft();
}

const StreamCase kStreamCases[] = {
    {"OutputClosed", false, OutputTo::Closed, false},
    {"AllThreeClosed", true, OutputTo::Closed, true},
    {"OutputIntoABrokenPipe", false, OutputTo::BrokenPipe, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileUnusualStreams, ::testing::ValuesIn(kStreamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                             return std::string(info.param.name);
                         });

// Told to stop while the question is up, the program ends at once with
// status 0, as a quit in the game does: the game window never opens, no
// message claims a choice of screen, and nothing is left running.
struct StopCase {
    const char* name;
    int signal;
    bool toTheGroup;   // as a terminal sends Ctrl+C
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileStopAtTheQuestion : public HostileWindowTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HostileStopAtTheQuestion, EndsTheProgramAtOnce)
{
    const StopCase& c = GetParam();
    launchIn({}, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForWindowWhileRunning(kDialogTitle), 0u);
    // The question is up and listening once it holds the focus.
    ASSERT_TRUE(pollUntil([&] { return questionHasFocus(); }, kSettleMs))
        << "the question never took the focus";

    ASSERT_EQ(kill(c.toTheGroup ? -game.pid : game.pid, c.signal), 0);
    bool gameWindow = false;
    bool ended = pollUntil([&] {
        gameWindow = gameWindow || x.findWindow(kGameCaption) != 0;
        return game.hasExited();
    }, kExitMs);
    ASSERT_TRUE(ended) << "the game went on after " << c.name << "; game window "
                       << (x.findWindow(kGameCaption) ? "open" : "not open");
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_FALSE(gameWindow) << "the game window opened";
    EXPECT_EQ(x.findWindow(kDialogTitle), 0u) << "the question is still shown";
    EXPECT_EQ(game.output(), "");
    expectNothingLeft();
}

const StopCase kStopCases[] = {
    {"Sigint", SIGINT, false},
    {"Sigterm", SIGTERM, false},
    {"CtrlC", SIGINT, true},
};

INSTANTIATE_TEST_SUITE_P(Signals, HostileStopAtTheQuestion, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// Told to stop while the game plays, on its menu, in a level or full
// screen, the program ends as a closed window ends it: status 0, its window
// gone and nothing left running.
enum class Stage { Menu, Level, FullScreen };

struct PlayingStopCase {
    std::string name;
    Stage stage;
    StopCase stop;
};

void PrintTo(const PlayingStopCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileStopWhilePlaying : public HostileWindowTest, public ::testing::WithParamInterface<PlayingStopCase> {
protected:
    // Full screen on a screen of twice the picture's size each way, each
    // pixel of the picture is the screen's block of four: the picture is
    // sampled back from one pixel of each.
    Snapshot fullScreenPicture()
    {
        Snapshot screen = x.grab(DefaultRootWindow(x.display));
        Snapshot s;
        if (screen.width != 1600 || screen.height != 1200) return s;
        s.width = 800;
        s.height = 600;
        s.pixels.resize(800 * 600);
        for (int y = 0; y < 600; y++)
            for (int px = 0; px < 800; px++) s.pixels[size_t(y) * 800 + px] = screen.at(2 * px + 1, 2 * y + 1);
        return s;
    }

    // The game on the stage asked for; false, with the reason recorded, when
    // it did not get there.
    bool reach(Stage stage)
    {
        if (stage == Stage::FullScreen) {
            if (!xvfb.start(1600, 1200) || !x.open()) return false;
            launchIn({}, true);
            if (HasFatalFailure() || !waitForWindowWhileRunning(kDialogTitle)) return false;
            Window w = answerQuestion("Return");
            if (!w) return false;
            focus(x, w);
            Snapshot menu;
            bool shown = pollUntil([&] { return looksLikeMenuFrame(menu = fullScreenPicture()); }, kSettleMs, 40);
            EXPECT_TRUE(shown) << "the menu never showed full screen: "
                               << keepPicture(x.grab(DefaultRootWindow(x.display)));
            return shown;
        }
        launchIn({}, true);
        if (HasFatalFailure()) return false;
        Window w = answerAndReachMenu();
        if (!w) return false;
        if (stage == Stage::Menu) return true;
        return pressUntil(w, "Return", looksLikeIntro) && pressUntil(w, "space", looksLikeBuild);
    }
};

TEST_P(HostileStopWhilePlaying, EndsTheGame)
{
    const PlayingStopCase& c = GetParam();
    ASSERT_TRUE(reach(c.stage)) << "the game did not get to the stage; output:\n" << game.output();

    ASSERT_EQ(kill(c.stop.toTheGroup ? -game.pid : game.pid, c.stop.signal), 0);
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game went on after " << c.stop.name;
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_EQ(x.findWindow(kGameCaption), 0u) << "the game's window is still shown";
    expectNothingLeft();
}

std::vector<PlayingStopCase> playingStopCases()
{
    const struct {
        const char* name;
        Stage stage;
    } stages[] = {{"Menu", Stage::Menu}, {"Level", Stage::Level}, {"FullScreen", Stage::FullScreen}};
    std::vector<PlayingStopCase> cases;
    for (const auto& stage : stages)
        for (const StopCase& stop : kStopCases)
            cases.push_back({std::string(stage.name) + stop.name, stage.stage, stop});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, HostileStopWhilePlaying, ::testing::ValuesIn(playingStopCases()),
                         [](const ::testing::TestParamInfo<PlayingStopCase>& info) {
                             return info.param.name;
                         });

// A desktop has a session bus, or the means to start one for its display
// (dbus-launch, from dbus-x11). Either way the game plays, and after it
// has quit nothing it started is left running: a bus started for the game
// would outlive it.
enum class Bus { Running, Startable };

void PrintTo(Bus b, std::ostream* os)
{
    *os << (b == Bus::Running ? "Running" : "Startable");
}

class HostileWithASessionBus : public HostileWindowTest, public ::testing::WithParamInterface<Bus> {};

TEST_P(HostileWithASessionBus, NothingIsLeftAfterTheGame)
{
    SessionBus bus;
    EnvChanges env;
    if (GetParam() == Bus::Startable && access("/usr/bin/dbus-launch", X_OK) != 0)
        GTEST_SKIP() << "no dbus-launch (dbus-x11) here: nothing could start a bus";
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    if (GetParam() == Bus::Running) {
        ASSERT_TRUE(bus.start());
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.address;
    } else {
        // No bus named and none in the runtime directory (the empty work
        // directory): the bus library would start one.
        env["DBUS_SESSION_BUS_ADDRESS"] = kUnset;
        env["XDG_RUNTIME_DIR"] = game.workDir;
    }
    ASSERT_TRUE(game.startIn(env));
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);
    quitFromMenu(w);
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Buses, HostileWithASessionBus, ::testing::Values(Bus::Running, Bus::Startable),
                         [](const ::testing::TestParamInfo<Bus>& info) {
                             return std::string(info.param == Bus::Running ? "Running"
                                                                           : "Startable");
                         });

// The game started in a mount namespace of its own, where a small tmpfs
// filled to the last byte lies over the folder: the disk is full for the
// game alone, and goes with it. Root only.
std::vector<std::string> onAFullDisk(const std::string& folder)
{
    return {"unshare", "--mount", "--propagation", "private", "sh", "-c",
            "mount -t tmpfs -o size=1m tmpfs \"$1\" || exit 125; "
            "head -c 2097152 /dev/zero >\"$1/fill\" 2>/dev/null; exec \"$0\"",
            GLIDONAUT_BINARY, folder};
}

// Mesa keeps its compiled shaders in a cache folder, which a full disk
// cannot take: the game then plays without the cache, saying nothing of
// it, whichever way the folder is named. Mesa finds the home folder in the
// password database, not in HOME.
struct CacheCase {
    const char* name;
    const char* variable;   // names the cache's folder; null: the user's home's .cache
};

void PrintTo(const CacheCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFullShaderCacheDisk : public HostileWindowTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(HostileFullShaderCacheDisk, TheGamePlaysWithoutTheCache)
{
    const CacheCase& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "mounting a full file system for the game needs root";
    if (runProgram({"unshare", "--mount", "true"}, 20000) != 0)
        GTEST_SKIP() << "no mount namespace can be made here (unshare --mount)";
    startDisplay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.makeWorkDir());
    game.copyData();
    EnvChanges env = {{"MESA_SHADER_CACHE_DIR", kUnset}, {"XDG_CACHE_HOME", kUnset},
                      {"MESA_SHADER_CACHE_DISABLE", kUnset}, {"MESA_GLSL_CACHE_DISABLE", kUnset}};
    std::string folder;
    if (c.variable) {
        env[c.variable] = game.workDir + "/cache";
        folder = env[c.variable];
    } else {
        const passwd* user = getpwuid(getuid());
        ASSERT_NE(user, nullptr);
        folder = std::string(user->pw_dir) + "/.cache";
    }
    fs::create_directories(folder);
    ASSERT_TRUE(game.startIn(env, onAFullDisk(folder)));

    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u) << "exit status " << game.exitStatus;
    quitFromMenu(w);
    std::string output = game.output();
    for (std::string word : {"cache", "Cache"})
        EXPECT_EQ(output.find(word), std::string::npos) << output;
}

const CacheCase kCacheCases[] = {
    {"HomeCache", nullptr},
    {"XdgCacheHome", "XDG_CACHE_HOME"},
    {"MesaShaderCacheDir", "MESA_SHADER_CACHE_DIR"},
};

INSTANTIATE_TEST_SUITE_P(Folders, HostileFullShaderCacheDisk, ::testing::ValuesIn(kCacheCases),
                         [](const ::testing::TestParamInfo<CacheCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
