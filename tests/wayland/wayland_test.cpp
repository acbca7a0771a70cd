// The real game on a native Wayland desktop: sway, with no X display at
// all. It asks its question there, answers to a keyboard, draws its menu,
// shows it opaque over a desktop of a colour the menu never uses, and ends
// with status 0 after Escape.
#include "fixture.h"

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "compositor.h"
#include "virtual_keyboard.h"

namespace {

const int kOutputWidth = 800;
const int kOutputHeight = 600;
// Magenta: every colour of the menu is grey, so any pixel of it tinted
// towards magenta shows the desktop through the game's picture.
const char* const kDesktopColour = "#ff00ff";

// The whole output as the compositor shows it, taken with grim as a PPM.
Snapshot screenshot()
{
    Snapshot s;
    int fds[2];
    if (pipe(fds) != 0) return s;
    pid_t pid = fork();
    if (pid < 0) return s;
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execlp("grim", "grim", "-t", "ppm", "-", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string data;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) data.append(buffer, size_t(n));
    close(fds[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return s;

    // "P6", width, height, 255, each followed by one blank, then the pixels.
    size_t at = 0;
    std::string fields[4];
    for (std::string& field : fields) {
        while (at < data.size() && isspace((unsigned char)data[at])) at++;
        while (at < data.size() && !isspace((unsigned char)data[at])) field += data[at++];
    }
    at++;
    if (fields[0] != "P6" || fields[3] != "255") return s;
    int width = std::atoi(fields[1].c_str()), height = std::atoi(fields[2].c_str());
    if (width <= 0 || height <= 0 || data.size() < at + size_t(width) * height * 3) return s;
    s.width = width;
    s.height = height;
    s.pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < s.pixels.size(); i++) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + at + 3 * i;
        s.pixels[i] = {p[0], p[1], p[2]};
    }
    return s;
}

// Pixels whose colour leans towards the magenta desktop: red and blue
// together above green.
long tintedPixels(const Snapshot& s)
{
    long tinted = 0;
    for (const Rgb& p : s.pixels) tinted += p.r - p.g > 12 && p.b - p.g > 12;
    return tinted;
}

// The question sits in the middle of the output on its light grey fill.
bool showsQuestion(const Snapshot& s)
{
    if (!s.valid()) return false;
    Rgb middle = s.at(kOutputWidth / 2, kOutputHeight / 2 - 35);
    return middle.r == middle.g && middle.g == middle.b && middle.r > 220 && middle.r < 245 &&
           s.at(5, 5).g < 20;
}

class WaylandTest : public ::testing::Test {
protected:
    SwayDesktop desktop;
    VirtualKeyboard keyboard;
    GameProcess game;

    void TearDown() override
    {
        game.kill();
        desktop.stop();
    }

    Snapshot waitForScreen(const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        pollUntil([&] { return test(last = screenshot()); }, kSettleMs, 50);
        return last;
    }

    // A key pressed until the picture passes the test.
    bool pressUntil(unsigned int key, const std::function<bool(const Snapshot&)>& test)
    {
        for (int hold : kHoldMs) {
            keyboard.press(key, hold);
            Snapshot s;
            if (pollUntil([&] { return test(s = screenshot()); }, kSettleMs / 3, 50)) return true;
        }
        return false;
    }
};

TEST_F(WaylandTest, GameAsksDrawsItsMenuOpaqueAndQuitsOnEscape)
{
    std::string reason;
    ASSERT_TRUE(desktop.start(kOutputWidth, kOutputHeight, kDesktopColour, reason)) << reason;
    // The keyboard is there before the game, as a real one would be.
    ASSERT_TRUE(keyboard.open(desktop.socketPath(), reason)) << reason;
    desktop.useInThisProcess();
    ASSERT_TRUE(game.start(DataFolder::Linked));

    Snapshot question = waitForScreen(showsQuestion);
    ASSERT_TRUE(showsQuestion(question)) << "no question on the desktop; output:\n"
                                         << game.output() << "\nsway:\n" << desktop.log;

    // No: an 800 x 600 window, centred on the output of that size.
    ASSERT_TRUE(pressUntil(kKeyEscape, looksLikeMenu)) << "no menu after the answer; output:\n"
                                                       << game.output();
    for (int frame = 0; frame < 3; frame++) {
        Snapshot menu = screenshot();
        ASSERT_TRUE(looksLikeMenu(menu));
        EXPECT_EQ(tintedPixels(menu), 0) << "frame " << frame << " lets the desktop show through";
    }

    bool ended = false;
    for (int hold : kHoldMs) {
        keyboard.press(kKeyEscape, hold);
        if ((ended = pollUntil([&] { return game.hasExited(); }, kExitMs / 3))) break;
    }
    ASSERT_TRUE(ended) << "the game did not end after Escape";
    EXPECT_EQ(game.exitStatus, 0) << game.output();
}

}  // namespace
