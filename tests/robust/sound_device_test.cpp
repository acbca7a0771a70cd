// The real game with a sound device that stops answering: a private
// PulseAudio stopped with SIGSTOP, as a Bluetooth device that hangs stops
// the desktop's, or SDL's disk audio writing into a pipe that nobody reads
// any more. Quitting ends the game all the same, by Escape or by closing the
// window, and leaves nothing running; a server stopped before the start
// costs the game its sound, not half a minute.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "fixture.h"
#include "sound_server.h"

namespace fs = std::filesystem;

namespace {

bool waitsToWrite(pid_t pid)
{
    std::error_code error;
    fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "wchan");
        std::string where;
        in >> where;
        if (where.find("pipe_write") != std::string::npos) return true;
    }
    return false;
}

// A pipe for SDL's disk audio that the test reads until it stops reading.
// Once the pipe is full, SDL's mixing thread waits in its write for good.
class StalledPipe {
public:
    std::string folder;
    std::string path;

    bool open()
    {
        std::string pattern = (fs::temp_directory_path() / "glidonaut-pipe-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) return false;
        folder = buffer.data();
        path = folder + "/audio.pipe";
        if (mkfifo(path.c_str(), 0600) != 0) return false;
        // Opened for reading before the game opens it for writing, which
        // then does not wait for a reader.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        reader = std::thread([this] {
            char chunk[16384];
            while (reading) {
                struct pollfd p = {fd, POLLIN, 0};
                if (poll(&p, 1, 20) > 0 && read(fd, chunk, sizeof chunk) > 0) continue;
                usleep(10000);
            }
        });
        return true;
    }

    // Stops reading; true once a thread of the writer waits to write into
    // the full pipe, as the kernel tells.
    bool stall(pid_t writer)
    {
        stopReading();
        return pollUntil([&] { return waitsToWrite(writer); }, kSettleMs);
    }

    ~StalledPipe()
    {
        stopReading();
        if (fd >= 0) close(fd);
        std::error_code error;
        if (!folder.empty()) fs::remove_all(folder, error);
    }

private:
    int fd = -1;
    std::atomic<bool> reading{true};
    std::thread reader;

    void stopReading()
    {
        reading = false;
        if (reader.joinable()) reader.join();
    }
};

// The game held at its end, as a debugger holds a program: once it has
// made its last call, before the system closes what it still holds (its
// display connection, and with it any window it has not taken down
// itself, and its sound device). What the display shows at that moment is
// what the player saw while the game waited on its sound device.
class HeldAtExit {
public:
    GameProcess& game;
    bool held = false;
    bool windowAtEnd = false;   // a window of the game was on the display at the end

    explicit HeldAtExit(GameProcess& g) : game(g) {}

    bool hold()
    {
        held = ptrace(PTRACE_SEIZE, game.pid, nullptr, (void*)PTRACE_O_TRACEEXIT) == 0;
        return held;
    }

    // Lets the game run to its end, looking at the display there; false
    // when it has not ended within the time.
    bool waitForExit(XSession& x, int timeoutMs)
    {
        return pollUntil([&] { return reaped(x); }, timeoutMs, 5);
    }

    ~HeldAtExit()
    {
        if (!held || game.pid <= 0) return;
        kill(game.pid, SIGKILL);
        XSession none;
        while (!reaped(none, true)) {
        }
    }

private:
    // One look at the game: a stop is let go (a signal passed on), the
    // end is looked at, a process that has gone is reaped.
    bool reaped(XSession& x, bool block = false)
    {
        if (game.pid <= 0) return true;
        int status = 0;
        pid_t r = waitpid(game.pid, &status, __WALL | (block ? 0 : WNOHANG));
        if (r != game.pid) return r < 0 && errno != EINTR;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            game.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            game.pid = -1;
            return true;
        }
        int signal = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            if (x.display) windowAtEnd = x.findWindow(kGameCaption) != 0;
            signal = 0;
        } else if (status >> 16 != 0) {
            signal = 0;
        }
        ptrace(PTRACE_CONT, game.pid, nullptr, (void*)(long)signal);
        return false;
    }
};

enum class Device { StoppedServer, StalledPipe };
enum class Quit { EscapeOnMenu, CloseWindow };

struct QuitCase {
    const char* name;
    Device device;
    Quit quit;
};

void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

class StuckSoundTest : public HostileWindowTest {
protected:
    SoundServer server;
    StalledPipe pipe;

    // The game pointed at the test's own sound server, and at nothing else:
    // with the driver named, or with none, as players start it.
    EnvChanges serverEnvironment(bool driverNamed = true)
    {
        return {{"SDL_AUDIODRIVER", driverNamed ? "pulseaudio" : kUnset},
                {"PULSE_SERVER", server.address},
                {"PULSE_COOKIE", server.folder + "/cookie"}};
    }

    void startServer()
    {
        if (!SoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
        ASSERT_TRUE(server.start());
    }
};

class SoundDeviceStuckQuitTest : public StuckSoundTest, public ::testing::WithParamInterface<QuitCase> {};

// With the game on its menu, the device stops: the server is stopped, or
// the pipe has filled. The game window goes away before the game waits
// for the device (it is gone by the game's end, which comes only once the
// game has given the device up), the game ends with status 0 and nothing
// it started is left.
TEST_P(SoundDeviceStuckQuitTest, QuittingEndsTheGameWithNothingLeft)
{
    const QuitCase& c = GetParam();
    EnvChanges env;
    if (c.device == Device::StoppedServer) {
        startServer();
        if (IsSkipped() || HasFatalFailure()) return;
        env = serverEnvironment();
    } else {
        ASSERT_TRUE(pipe.open()) << "cannot make the pipe";
        env = {{"SDL_DISKAUDIOFILE", pipe.path}};
    }
    launchIn(env, true);
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerAndReachMenu();
    ASSERT_NE(w, 0u);

    if (c.device == Device::StoppedServer) {
        ASSERT_EQ(server.playbackStreams(), 1) << "the game does not play through the test's server; "
                                                  "output:\n"
                                               << game.output();
        ASSERT_TRUE(server.freeze()) << "the sound server did not stop";
    } else {
        ASSERT_TRUE(pipe.stall(game.pid)) << "the game's sound never waited on the full pipe";
    }

    HeldAtExit end(game);
    ASSERT_TRUE(end.hold()) << "the game cannot be held at its end: " << strerror(errno);
    if (c.quit == Quit::EscapeOnMenu) {
        // A press the game missed under load is repeated.
        for (int attempt = 0; attempt < 3 && game.pid > 0; attempt++) {
            focus(x, w);
            pressKey("Escape");
            end.waitForExit(x, kExitMs / 3);
        }
    } else {
        x.sendClose(w);
    }
    ASSERT_TRUE(end.waitForExit(x, kExitMs)) << "quitting did not end the game";
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_FALSE(end.windowAtEnd) << "the game window stayed until the game had given up its sound";
    EXPECT_EQ(x.findWindow(kGameCaption), 0u) << "the game window is still there";
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SoundDeviceStuckQuitTest,
    ::testing::Values(QuitCase{"StoppedServerEscape", Device::StoppedServer, Quit::EscapeOnMenu},
                      QuitCase{"StoppedServerClose", Device::StoppedServer, Quit::CloseWindow},
                      QuitCase{"StalledPipeEscape", Device::StalledPipe, Quit::EscapeOnMenu},
                      QuitCase{"StalledPipeClose", Device::StalledPipe, Quit::CloseWindow}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// The sound library waits 30 s for a server that took the connection and
// does not answer. The game asks it first and goes on without sound: the
// window comes well before that, the output says why there is no sound,
// and the game plays and quits as ever. That holds for the start players
// make, with no driver named, as for the sound server named.
class SoundDeviceStuckStartTest : public StuckSoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundDeviceStuckStartTest, ServerStoppedBeforeTheStartCostsOnlyTheSound)
{
    startServer();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(server.freeze()) << "the sound server did not stop";
    launchIn(serverEnvironment(GetParam()), true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForWindowWhileRunning(kDialogTitle), 0u);

    long long asked = nowMs();
    Window w = answerQuestion("Escape");
    ASSERT_NE(w, 0u);
    long long opened = nowMs();
    EXPECT_LT(opened - asked, 20000) << "the game window came " << opened - asked
                                     << " ms after the answer";
    EXPECT_TRUE(focus(x, w));
    Snapshot menu = waitForPicture(w, looksLikeMenuFrame);
    EXPECT_TRUE(looksLikeMenuFrame(menu)) << "the menu never showed";

    ASSERT_TRUE(server.isFrozen()) << "the sound server went on while the game started";
    std::string out = game.output();
    SCOPED_TRACE("output:\n" + out);
    EXPECT_EQ(countLines(out, "  No sound: the sound server does not answer"), 1);
    EXPECT_EQ(countLines(out, "  Mix_LoadWAV: "), 3);
    quitFromMenu(w);
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundDeviceStuckStartTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PulseAudioNamed" : "DefaultDriver");
                         });

}  // namespace
