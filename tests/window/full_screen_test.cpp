// Full screen on a screen of another shape than the game's 4:3, with a
// window manager (openbox, started by the test) and on a bare X server: the
// whole picture shows, scaled to the screen's height and centred between
// black bars, and the pointer is mapped through the same scaling.
#include "harness.h"

#include <X11/Xatom.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kScreenWidth = 1280;
const int kScreenHeight = 800;

// Where the 800 x 600 picture lands: scaled by the smaller of the two
// ratios and centred.
struct Placement {
    double scale;
    double left;
    double top;
};

Placement placement()
{
    double scale = std::min(kScreenWidth / 800.0, kScreenHeight / 600.0);
    return {scale, (kScreenWidth - 800.0 * scale) / 2.0, (kScreenHeight - 600.0 * scale) / 2.0};
}

// The picture as the game drew it, sampled back from the screen at the
// centre of each of its pixels, so that the judges of the game's screens
// work on it unchanged.
Snapshot unscale(const Snapshot& screen)
{
    Snapshot s;
    if (!screen.valid()) return s;
    Placement p = placement();
    s.width = 800;
    s.height = 600;
    s.pixels.resize(800 * 600);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            s.pixels[size_t(y) * 800 + x] =
                screen.at(int(p.left + (x + 0.5) * p.scale), int(p.top + (y + 0.5) * p.scale));
    return s;
}

// One small pentagon of the selected stage's row along y = 400.
bool rowPentagonAt(const Snapshot& s, int cx)
{
    return s.countBelow(cx - 12, 388, cx + 13, 413, 110) > 8;
}

class WindowManager {
public:
    pid_t pid = -1;

    bool start()
    {
        pid_t parent = getpid();
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(125);
            execlp("openbox", "openbox", "--sm-disable", (char*)nullptr);
            _exit(127);
        }
        return true;
    }

    void stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    ~WindowManager() { stop(); }
};

// A window manager is ready once it has marked the root window with its
// check window.
bool windowManagerReady(Display* d)
{
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool ready = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 data && count == 1;
    if (data) XFree(data);
    return ready;
}

enum class Desktop { Openbox, Bare };

struct DesktopCase {
    const char* name;
    Desktop desktop;
};

void PrintTo(const DesktopCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullScreenTest : public GameWindowTest, public ::testing::WithParamInterface<DesktopCase> {
protected:
    WindowManager manager;

    void TearDown() override
    {
        GameWindowTest::TearDown();
        manager.stop();
    }

    Snapshot screen() { return x.grab(DefaultRootWindow(x.display)); }

    Snapshot waitForScreen(const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        pollUntil([&] { return test(last = unscale(screen())); }, kSettleMs, 40);
        return last;
    }

    // Pointer moved to the screen position of a picture point, then a
    // click there.
    void clickOnPicture(int x0, int y0)
    {
        Placement p = placement();
        std::string sx = std::to_string(int(p.left + (x0 + 0.5) * p.scale));
        std::string sy = std::to_string(int(p.top + (y0 + 0.5) * p.scale));
        xdotool({"mousemove", sx, sy, "sleep", "0.1", "mousedown", "1", "sleep", "0.12", "mouseup",
                 "1"});
    }
};

TEST_P(FullScreenTest, WholePictureShowsScaledAndAClickSelectsAStage)
{
    ASSERT_TRUE(xvfb.start(kScreenWidth, kScreenHeight));
    ASSERT_TRUE(x.open());
    if (GetParam().desktop == Desktop::Openbox) {
        ASSERT_TRUE(manager.start()) << "cannot start openbox";
        ASSERT_TRUE(pollUntil([&] { return windowManagerReady(x.display); }, kAppearMs))
            << "openbox did not come up";
    }
    ASSERT_TRUE(game.start(DataFolder::Linked));
    Window w = answerQuestion("Return");
    ASSERT_NE(w, 0u);
    focus(x, w);

    Snapshot menu = waitForScreen(looksLikeMenu);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the whole menu is not on the screen: " << keepPicture(screen());

    // The window covers the screen; the picture fills its height, with
    // black bars to either side.
    EXPECT_TRUE(pollUntil([&] {
        Geometry g = x.geometry(w);
        return g.x == 0 && g.y == 0 && g.width == kScreenWidth && g.height == kScreenHeight;
    }, kSettleMs));
    Snapshot whole = screen();
    Placement p = placement();
    int barEnd = int(p.left) - 2, pictureStart = int(p.left) + 3;
    int pictureEnd = int(p.left + 800 * p.scale) - 3, barStart = int(p.left + 800 * p.scale) + 2;
    EXPECT_EQ(whole.countBelow(0, 0, barEnd, kScreenHeight, 255) - whole.countBelow(0, 0, barEnd, kScreenHeight, 12), 0)
        << "the left bar is not black: " << keepPicture(whole);
    EXPECT_EQ(whole.countBelow(barStart, 0, kScreenWidth, kScreenHeight, 255) -
                  whole.countBelow(barStart, 0, kScreenWidth, kScreenHeight, 12), 0)
        << "the right bar is not black: " << keepPicture(whole);
    // The menu's pale background reaches both edges of the picture.
    EXPECT_GT(whole.medianLuminance(pictureStart, 200, pictureStart + 10, 300), 200)
        << keepPicture(whole);
    EXPECT_GT(whole.medianLuminance(pictureEnd - 10, 100, pictureEnd, 200), 200) << keepPicture(whole);

    // Stage 5's square is centred on (642, 232) of the picture: a click on
    // its place on the screen starts it, and back on the menu the row
    // shows its five triangles.
    clickOnPicture(642, 232);
    Snapshot intro = waitForScreen(looksLikeIntro);
    ASSERT_TRUE(looksLikeIntro(intro)) << "the click started no level: " << keepPicture(screen());
    for (int hold : kHoldMs) {
        pressKey("Escape", hold);
        if (looksLikeMenu(waitForScreen(looksLikeMenu))) break;
    }
    Snapshot back = waitForScreen([](const Snapshot& s) {
        return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 600);
    });
    for (int cx : {200, 300, 400, 500, 600}) EXPECT_TRUE(rowPentagonAt(back, cx)) << "x = " << cx;
    for (int cx : {250, 350, 450, 550}) EXPECT_FALSE(rowPentagonAt(back, cx)) << "x = " << cx;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FullScreenTest,
    ::testing::Values(DesktopCase{"WithOpenbox", Desktop::Openbox}, DesktopCase{"BareServer", Desktop::Bare}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

}  // namespace
