// Full screen on a screen of another shape than the game's 4:3, with a
// window manager (openbox, started by the test) and on a bare X server: the
// whole picture shows, scaled to the screen's height and centred between
// black bars, and the pointer is mapped through the same scaling. The same
// holds after a window manager has ended, started or been replaced under
// the running game. A window manager that leaves the requests for full
// screen unanswered is asked again, a few times and no more.
#include "fixture.h"
#include "screen_picture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "menu/stage_table.h"

#include <poll.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The screen the tests run on unless one says otherwise.
struct ScreenSize {
    int width;
    int height;
};
const ScreenSize kWideScreen = {1280, 800};

Placement placement(ScreenSize size)
{
    return ::placement(0, 0, size.width, size.height);
}

// openbox as a child of the test, ended when the test ends.
class WindowManager {
public:
    pid_t pid = -1;

    // With replace, it takes the display over from the window manager that
    // runs there, which then ends by itself.
    bool start(bool replace = false)
    {
        pid_t parent = getpid();
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            dieWithParent(parent);
            execlp("openbox", "openbox", "--sm-disable", replace ? "--replace" : (char*)nullptr,
                   (char*)nullptr);
            _exit(127);
        }
        return true;
    }

    // Ends it with the signal and waits until it is gone.
    void end(int signal)
    {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // Waits for it to end by itself.
    bool waitForExit(int timeoutMs)
    {
        bool gone = pollUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, timeoutMs);
        if (gone) pid = -1;
        return gone;
    }

    void stop() { end(SIGKILL); }

    ~WindowManager() { stop(); }
};

// The window a running window manager marks the root window with, or 0:
// a window manager is ready once it is there.
Window managerCheckWindow(Display* d)
{
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1)
        found = *(Window*)data;
    if (data) XFree(data);
    return found;
}

// Held in a window manager's frame, rather than straight below the root.
bool isFramed(Display* d, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
}

// The window's own request for full screen, as the window manager keeps it.
bool statedFullScreen(Display* d, Window w)
{
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; i++) found = found || ((Atom*)data)[i] == fullScreen;
    if (data) XFree(data);
    return found;
}

bool coversScreen(const Geometry& g, ScreenSize size)
{
    return g.x == 0 && g.y == 0 && g.width == size.width && g.height == size.height;
}

std::string describe(const Geometry& g)
{
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" +
           std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

class FullScreenFixture : public GameWindowTest {
protected:
    WindowManager manager;
    ScreenSize size = kWideScreen;

    void TearDown() override
    {
        GameWindowTest::TearDown();
        manager.stop();
    }

    Snapshot screen() { return x.grab(DefaultRootWindow(x.display)); }

    Snapshot waitForScreen(const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        pollUntil([&] { return test(last = unscale(screen(), placement(size))); }, kSettleMs, 40);
        return last;
    }

    // openbox marks the root window before its event loop runs, and a
    // request that reaches it in between can lie unread until something
    // else comes in: under load the question's window then never maps.
    // openbox is ready once it has framed a window of the test's own; until
    // then each look gives it a change on the root window to read.
    void startWindowManager(WindowManager& m, bool replace = false)
    {
        Window before = managerCheckWindow(x.display);
        ASSERT_TRUE(m.start(replace)) << "cannot start openbox";
        ASSERT_TRUE(pollUntil([&] {
            Window now = managerCheckWindow(x.display);
            return now != 0 && now != before;
        }, kAppearMs)) << "openbox did not come up";

        Display* d = x.display;
        Window root = DefaultRootWindow(d);
        Window probe = XCreateSimpleWindow(d, root, 0, 0, 40, 40, 0, 0, 0);
        XMapWindow(d, probe);
        Atom nudge = XInternAtom(d, "_GLIDONAUT_TEST_NUDGE", False);
        long count = 0;
        bool framed = pollUntil([&] {
            count++;
            XChangeProperty(d, root, nudge, XA_CARDINAL, 32, PropModeReplace,
                            (unsigned char*)&count, 1);
            XSync(d, False);
            return isFramed(d, probe);
        }, kAppearMs);
        XDestroyWindow(d, probe);
        XDeleteProperty(d, root, nudge);
        XSync(d, False);
        ASSERT_TRUE(framed) << "openbox took no window in";
    }

    // The display, openbox on it when asked, the game answered into full
    // screen and its menu on the screen; the game window.
    Window launchFullScreen(bool withWindowManager)
    {
        if (!xvfb.start(size.width, size.height) || !x.open()) {
            ADD_FAILURE() << "no display";
            return 0;
        }
        if (withWindowManager) {
            startWindowManager(manager);
            if (HasFatalFailure()) return 0;
        }
        if (!game.start(DataFolder::Linked)) {
            ADD_FAILURE() << "the game did not start";
            return 0;
        }
        Window w = answerQuestion("Return");
        if (!w) {
            ADD_FAILURE() << "no game window";
            return 0;
        }
        focus(x, w);
        Snapshot menu = waitForScreen(looksLikeMenu);
        EXPECT_TRUE(looksLikeMenu(menu)) << "the whole menu is not on the screen: "
                                         << keepPicture(screen());
        // The window that shows the menu, should SDL have replaced the first.
        Window shown = x.findWindow(kGameCaption);
        return shown ? shown : w;
    }

    // Pointer moved to the screen position of a picture point, then a
    // click there.
    void clickOnPicture(int x0, int y0)
    {
        Placement p = placement(size);
        std::string sx = std::to_string(int(p.left + (x0 + 0.5) * p.scale));
        std::string sy = std::to_string(int(p.top + (y0 + 0.5) * p.scale));
        xdotool({"mousemove", sx, sy, "sleep", "0.1", "mousedown", "1", "sleep", "0.12", "mouseup",
                 "1"});
    }

    // The window covers the screen; the whole menu shows, filling the
    // screen's height, with black bars to either side.
    void expectWholeMenuOnScreen(Window w)
    {
        Snapshot menu = waitForScreen(looksLikeMenu);
        ASSERT_TRUE(looksLikeMenu(menu)) << "the whole menu is not on the screen: "
                                         << keepPicture(screen());
        EXPECT_TRUE(pollUntil([&] { return coversScreen(x.geometry(w), size); }, kSettleMs))
            << describe(x.geometry(w));
        Placement p = placement(size);
        int barEnd = int(p.left) - 2, pictureStart = int(p.left) + 3;
        int pictureEnd = int(p.left + 800 * p.scale) - 3, barStart = int(p.left + 800 * p.scale) + 2;
        // A window manager that has just come up may still show the frame
        // of the test's own probe window for a moment after it went.
        Snapshot whole;
        pollUntil([&] {
            whole = screen();
            return whole.countBelow(0, 0, barEnd, size.height, 255) ==
                       whole.countBelow(0, 0, barEnd, size.height, 12) &&
                   whole.countBelow(barStart, 0, size.width, size.height, 255) ==
                       whole.countBelow(barStart, 0, size.width, size.height, 12);
        }, kSettleMs, 40);
        EXPECT_EQ(whole.countBelow(0, 0, barEnd, size.height, 255) - whole.countBelow(0, 0, barEnd, size.height, 12), 0)
            << "the left bar is not black: " << keepPicture(whole);
        EXPECT_EQ(whole.countBelow(barStart, 0, size.width, size.height, 255) -
                      whole.countBelow(barStart, 0, size.width, size.height, 12), 0)
            << "the right bar is not black: " << keepPicture(whole);
        // The menu's pale background reaches both edges of the picture, at
        // the top as at the bottom.
        for (int y : {20, 380, 700}) {
            SCOPED_TRACE(y);
            EXPECT_GT(whole.medianLuminance(pictureStart, y, pictureStart + 10, y + 40), 200)
                << keepPicture(whole);
            EXPECT_GT(whole.medianLuminance(pictureEnd - 10, y, pictureEnd, y + 40), 200)
                << keepPicture(whole);
        }
    }

    // Stage 5's square is centred on (642, 232) of the picture: a click on
    // its place on the screen starts it. A click that gives the window the
    // keyboard focus only focuses it (SDL's rule on X11), and a window
    // manager that has just taken the window over focuses it at the first
    // click; so does a click the game missed under load: each is repeated.
    void expectClickStartsStageFive()
    {
        Snapshot intro;
        for (int attempt = 0; attempt < 3 && !looksLikeIntro(intro); attempt++) {
            clickOnPicture(642, 232);
            pollUntil([&] { return looksLikeIntro(intro = unscale(screen(), placement(size))); }, 3000, 40);
        }
        if (!looksLikeIntro(intro)) intro = waitForScreen(looksLikeIntro);
        EXPECT_TRUE(looksLikeIntro(intro)) << "the click started no level: " << keepPicture(screen());
    }
};

// The smallest window manager that takes windows in and says it does full
// screen, on a display connection and a thread of its own: it maps the
// windows it is asked to and marks them managed (WM_STATE), leaves their
// state empty, as a manager does that has not made them full screen, and
// answers a window's request for full screen only from the request it is
// told on. The requests for the game's window are counted, with the
// moment of each.
class RefusingManager {
public:
    int grantFrom = 0;   // the first request answered (1, 2, ...); 0: none
    std::atomic<int> requests{0};

    // The longest time between two requests so far.
    long long longestGapMs()
    {
        std::lock_guard<std::mutex> hold(lock);
        long long longest = 0;
        for (size_t i = 1; i < requestMs.size(); i++) longest = std::max(longest, requestMs[i] - requestMs[i - 1]);
        return longest;
    }

    bool start(const char* displayName, int width, int height)
    {
        display = XOpenDisplay(displayName);
        if (!display) return false;
        screenWidth = width;
        screenHeight = height;
        Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
        Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
        Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        XChangeProperty(display, root, checkAtom, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
        XChangeProperty(display, check, checkAtom, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&check, 1);
        Atom supported[] = {atom("_NET_WM_STATE"), atom("_NET_WM_STATE_FULLSCREEN")};
        XChangeProperty(display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)supported, 2);
        XSync(display, False);
        worker = std::thread([this] { run(); });
        return true;
    }

    ~RefusingManager()
    {
        running = false;
        if (worker.joinable()) worker.join();
        if (display) XCloseDisplay(display);
    }

private:
    Display* display = nullptr;
    int screenWidth = 0, screenHeight = 0;
    std::atomic<bool> running{true};
    std::thread worker;
    std::mutex lock;
    std::vector<long long> requestMs;

    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    void run()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        while (running) {
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                handle(e);
            }
            pollfd p = {ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    void handle(const XEvent& e)
    {
        if (e.type == MapRequest) {
            Window w = e.xmaprequest.window;
            long state[2] = {NormalState, 0};
            XChangeProperty(display, w, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                            (unsigned char*)state, 2);
            XDeleteProperty(display, w, atom("_NET_WM_STATE"));
            XMapWindow(display, w);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges changes = {r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(display, r.window, (unsigned)r.value_mask, &changes);
        } else if (e.type == ClientMessage && e.xclient.message_type == atom("_NET_WM_STATE") &&
                   (Atom)e.xclient.data.l[1] == atom("_NET_WM_STATE_FULLSCREEN") &&
                   windowName(e.xclient.window) == kGameCaption) {
            {
                std::lock_guard<std::mutex> hold(lock);
                requestMs.push_back(nowMs());
            }
            int n = ++requests;
            if (grantFrom > 0 && n >= grantFrom) {
                Atom full = atom("_NET_WM_STATE_FULLSCREEN");
                XChangeProperty(display, e.xclient.window, atom("_NET_WM_STATE"), XA_ATOM, 32,
                                PropModeReplace, (unsigned char*)&full, 1);
                XMoveResizeWindow(display, e.xclient.window, 0, 0, (unsigned)screenWidth,
                                  (unsigned)screenHeight);
            }
        }
        XFlush(display);
    }

    std::string windowName(Window w)
    {
        char* name = nullptr;
        std::string found;
        if (XFetchName(display, w, &name) && name) found = name;
        if (name) XFree(name);
        return found;
    }
};

// twm as a child of the test: a window manager that frames every window
// with a title bar and has no full screen of its own. Its own settings
// place each new window where it asks to be, as a player's would, rather
// than leaving it for the pointer to place.
class Twm {
public:
    pid_t pid = -1;
    std::string settings;

    bool start()
    {
        std::string path =
            (std::filesystem::temp_directory_path() / "glidonaut-twmrc-XXXXXX").string();
        int fd = mkstemp(&path[0]);
        if (fd < 0) return false;
        // SDL marks a full-screen window as transient for the root window,
        // which twm frames with a title bar only when told to. Xvfb has no
        // fonts beyond its own "fixed".
        const char text[] = "RandomPlacement\nUsePPosition \"on\"\nDecorateTransients\n"
                            "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                            "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
        bool written = write(fd, text, sizeof text - 1) == (ssize_t)(sizeof text - 1);
        close(fd);
        settings = path;
        if (!written) return false;
        pid_t parent = getpid();
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            dieWithParent(parent);
            // twm's word on every font it lacks is of no use to the test.
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            execlp("twm", "twm", "-f", settings.c_str(), (char*)nullptr);
            _exit(127);
        }
        return true;
    }

    ~Twm()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!settings.empty()) unlink(settings.c_str());
    }
};

// Under twm the game's requests for full screen go unheard, and a move of
// the window is one of twm's frame, which holds it a title bar lower, its
// bottom rows off the screen. After its few tries the game takes the window
// out of twm's hands: it covers the screen with the whole menu, the bottom
// rows ("Total Progress", the random button) showing, and a click lands
// where it points.
TEST_F(FullScreenFixture, CoversTheScreenUnderAWindowManagerWithoutFullScreen)
{
    ASSERT_TRUE(xvfb.start(size.width, size.height) && x.open()) << "no display";
    Twm twm;
    ASSERT_TRUE(twm.start()) << "cannot start twm";
    // twm is up once it frames a window of the test's own.
    Display* d = x.display;
    Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 40, 40, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    bool framed = pollUntil([&] { return isFramed(d, probe); }, kAppearMs);
    XDestroyWindow(d, probe);
    XSync(d, False);
    ASSERT_TRUE(framed) << "twm took no window in";

    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    ASSERT_NE(answerQuestion("Return"), 0u) << "no game window";
    Window w = 0;
    EXPECT_TRUE(pollUntil([&] {
        w = x.findWindow(kGameCaption);
        return w && coversScreen(x.geometry(w), size);
    }, kSettleMs)) << "the window is " << describe(x.geometry(w)) << ": " << keepPicture(screen());
    if (HasFailure()) return;
    focus(x, w);
    expectWholeMenuOnScreen(w);
    if (HasFatalFailure()) return;
    Snapshot menu = waitForScreen(looksLikeMenu);
    EXPECT_GT(menu.countBelow(20, 578, 160, 593, 190), 10) << "no \"Total Progress\": " << keepPicture(screen());
    int bottomEdge = 0, columns = 0;
    for (int column = kRandomButton.left + 8; column < kRandomButton.right - 5; column++, columns++)
        bottomEdge += menu.darkestLuminance(column, kRandomButton.bottom - 3, column + 1,
                                            kRandomButton.bottom + 4) < 130;
    EXPECT_GE(bottomEdge * 10, columns * 9) << "the random button's bottom edge is missing: "
                                            << keepPicture(screen());
    expectClickStartsStageFive();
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

class FullScreenTest : public FullScreenFixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(FullScreenTest, WholePictureShowsScaledAndAClickSelectsAStage)
{
    Window w = launchFullScreen(GetParam().desktop == Desktop::Openbox);
    if (HasFatalFailure() || HasFailure()) return;
    expectWholeMenuOnScreen(w);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive();
    if (HasFailure()) return;

    // Back on the menu the row shows stage 5's five triangles. The pointer
    // chose stage 5 just before the click, and the row's fade-in after a
    // choice runs on only in the menu: the first frames back show the row
    // still fading in, its pentagons crossing the threshold one by one.
    for (int hold : kHoldMs) {
        pressKey("Escape", hold);
        if (looksLikeMenu(waitForScreen(looksLikeMenu))) break;
    }
    Snapshot back = waitForScreen([](const Snapshot& s) {
        if (!looksLikeMenu(s)) return false;
        for (int cx : {200, 300, 400, 500, 600})
            if (!rowPentagonAt(s, cx)) return false;
        return true;
    });
    for (int cx : {200, 300, 400, 500, 600})
        EXPECT_TRUE(rowPentagonAt(back, cx)) << "x = " << cx << ": " << keepPicture(back);
    for (int cx : {250, 350, 450, 550})
        EXPECT_FALSE(rowPentagonAt(back, cx)) << "x = " << cx << ": " << keepPicture(back);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FullScreenTest,
    ::testing::Values(DesktopCase{"WithOpenbox", Desktop::Openbox}, DesktopCase{"BareServer", Desktop::Bare}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

// A player's own setting of SDL's compatibility layer's picture copy, on a
// 1920 x 1080 screen: with the copy off (the player's 0, which is what the
// game asks for itself) the game draws the picture at the screen's size;
// with it on, the copy scales it. Either way the whole picture shows between
// the bars and a click lands where it points.
struct ScalingCase {
    const char* name;
    const char* value;
};

void PrintTo(const ScalingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullScreenPlayersPictureCopy : public FullScreenFixture, public ::testing::WithParamInterface<ScalingCase> {
protected:
    void TearDown() override
    {
        FullScreenFixture::TearDown();
        unsetenv("SDL12COMPAT_OPENGL_SCALING");
    }
};

TEST_P(FullScreenPlayersPictureCopy, WholePictureShowsBetweenTheBarsOnAWideScreen)
{
    size = {1920, 1080};
    setenv("SDL12COMPAT_OPENGL_SCALING", GetParam().value, 1);
    Window w = launchFullScreen(false);
    if (HasFatalFailure() || HasFailure()) return;
    expectWholeMenuOnScreen(w);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FullScreenPlayersPictureCopy,
    ::testing::Values(ScalingCase{"CopyOff", "0"}, ScalingCase{"CopyOn", "1"}),
    [](const ::testing::TestParamInfo<ScalingCase>& info) { return std::string(info.param.name); });

// The start-up question opens in the middle of the screen, the box itself
// (not the window manager's frame around it) centred to a pixel or two,
// with a window manager as on the bare server; then the game goes on.
TEST_P(FullScreenTest, QuestionOpensCentredOnTheScreen)
{
    ASSERT_TRUE(xvfb.start(size.width, size.height) && x.open()) << "no display";
    if (GetParam().desktop == Desktop::Openbox) {
        startWindowManager(manager);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    Window dialog = waitForDialog();
    ASSERT_NE(dialog, 0u) << "no question";
    auto centred = [&](const Geometry& g) {
        return g.width > 0 && std::abs(g.x * 2 + g.width - size.width) <= 4 &&
               std::abs(g.y * 2 + g.height - size.height) <= 4;
    };
    Geometry g;
    EXPECT_TRUE(pollUntil([&] { return x.isViewable(dialog) && centred(g = x.geometry(dialog)); },
                          kSettleMs))
        << "the question is " << describe(g) << " on " << size.width << " x " << size.height;
    EXPECT_NE(answerQuestion("Escape"), 0u) << "the game did not go on after the question";
}

// How the window manager changes under the running game.
enum class Change {
    Ends,       // openbox told to end: it hands the window back where it stood before full screen
    Crashes,    // openbox killed: the server hands the window back as it was
    Starts,     // openbox started on a bare server: it frames the window with a title bar
    Replaced,   // a second openbox takes over the display from the first
};

struct ChangeCase {
    const char* name;
    Change change;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullScreenWindowManagerChange : public FullScreenFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    WindowManager successor;

    void TearDown() override
    {
        FullScreenFixture::TearDown();
        successor.stop();
    }
};

// The change is over once the window manager has done its part: the window
// let go, or taken into the new manager's frame with its request for full
// screen kept. From then on only the game moves its window; it must come
// back to covering the screen with the whole picture, and the pointer must
// still land where it points.
TEST_P(FullScreenWindowManagerChange, FullScreenComesBackWhole)
{
    const Change change = GetParam().change;
    Window w = launchFullScreen(change != Change::Starts);
    if (HasFatalFailure() || HasFailure()) return;
    ASSERT_TRUE(pollUntil([&] { return coversScreen(x.geometry(w), size); }, kSettleMs))
        << "not full screen before the change: " << describe(x.geometry(w));

    switch (change) {
    case Change::Ends: manager.end(SIGTERM); break;
    case Change::Crashes: manager.end(SIGKILL); break;
    case Change::Starts: startWindowManager(manager); break;
    case Change::Replaced:
        startWindowManager(successor, true);
        ASSERT_TRUE(manager.waitForExit(kExitMs)) << "the first openbox did not hand over";
        break;
    }
    if (HasFatalFailure()) return;

    bool managed = change == Change::Starts || change == Change::Replaced;
    EXPECT_TRUE(pollUntil([&] {
        return isFramed(x.display, w) == managed && (!managed || statedFullScreen(x.display, w)) &&
               coversScreen(x.geometry(w), size);
    }, kSettleMs)) << (isFramed(x.display, w) ? "framed, " : "not framed, ")
                   << (statedFullScreen(x.display, w) ? "full screen stated, " : "no full screen stated, ")
                   << describe(x.geometry(w)) << ": " << keepPicture(screen());
    expectWholeMenuOnScreen(w);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive();
    EXPECT_TRUE(coversScreen(x.geometry(w), size)) << "it did not stay: " << describe(x.geometry(w));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FullScreenWindowManagerChange,
    ::testing::Values(ChangeCase{"OpenboxEnds", Change::Ends}, ChangeCase{"OpenboxCrashes", Change::Crashes},
                      ChangeCase{"OpenboxStartsOnABareServer", Change::Starts},
                      ChangeCase{"OpenboxReplaced", Change::Replaced}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A window manager that lets the game's first requests for full screen go
// unanswered, as one that is still starting does. SDL asks once as the
// window maps; the game asks itself once the window is taken in, and again
// a while after each request that took no effect: a window manager that
// answers the third request has the window full screen, with the whole
// menu. With one that never answers, the game asks three times in all and
// then leaves the window as it is, rather than asking on for as long as it
// runs: no request comes in three times the longest wait between the
// requests before.
struct RefusalCase {
    const char* name;
    int grantFrom;   // the first request answered; 0: none
    int requests;    // the requests expected in all, SDL's among them
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullScreenRefused : public FullScreenFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FullScreenRefused, TheGameAsksAgainAndThenGivesUp)
{
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(xvfb.start(size.width, size.height) && x.open()) << "no display";
    RefusingManager refusing;
    refusing.grantFrom = c.grantFrom;
    ASSERT_TRUE(refusing.start(xvfb.name.c_str(), size.width, size.height));
    ASSERT_TRUE(game.start(DataFolder::Linked)) << "the game did not start";
    ASSERT_NE(answerQuestion("Return"), 0u) << "no game window";

    EXPECT_TRUE(pollUntil([&] { return refusing.requests >= c.requests; }, kSettleMs))
        << "the game asked for full screen " << refusing.requests << " times";
    if (c.grantFrom > 0) {
        EXPECT_TRUE(pollUntil([&] {
            Window shown = x.findWindow(kGameCaption);
            return shown && statedFullScreen(x.display, shown) && coversScreen(x.geometry(shown), size);
        }, kSettleMs)) << "the answered request did not leave the window full screen";
        Snapshot menu = waitForScreen(looksLikeMenu);
        EXPECT_TRUE(looksLikeMenu(menu)) << "the whole menu is not on the screen: " << keepPicture(screen());
    }
    long long gap = refusing.longestGapMs();
    pollUntil([&] { return refusing.requests > c.requests; }, int(3 * gap));
    EXPECT_EQ(refusing.requests, c.requests) << "the longest wait between requests was " << gap << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Managers, FullScreenRefused,
    ::testing::Values(RefusalCase{"AnswersTheThirdRequest", 3, 3}, RefusalCase{"NeverAnswers", 0, 4}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A limit of the address space (ulimit -v) under which a window plays:
// full screen at 1920 x 1080 plays too, with the rasteriser threads the
// limit holds. All the threads that screen's size would take need up to
// 1.7 GB (nine of them), and even two of them more than either limit here;
// under the lower one the renderer draws on the game's own thread.
struct LimitCase {
    const char* name;
    long long kibibytes;
    unsigned threads;   // at most
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullScreenAddressSpaceLimit : public FullScreenFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FullScreenAddressSpaceLimit, FullScreenPlaysWithTheThreadsItHolds)
{
    size = {1920, 1080};
    game.addressSpaceLimit = GetParam().kibibytes * 1024;
    Window w = launchFullScreen(false);
    if (HasFatalFailure() || HasFailure()) return;
    expectWholeMenuOnScreen(w);
    if (HasFatalFailure()) return;
    expectClickStartsStageFive();
    if (HasFailure()) return;
    EXPECT_LE(threadsNamed(game.pid, "llvmpipe-").size(), GetParam().threads);
    // Escape leaves the level for the menu, and ends the game there.
    ASSERT_TRUE(pressUntilExit("Escape")) << "the game did not end; output:\n" << game.output();
    EXPECT_EQ(game.exitStatus, 0) << game.output();
}

INSTANTIATE_TEST_SUITE_P(Limits, FullScreenAddressSpaceLimit,
                         ::testing::Values(LimitCase{"RoomForOneThread", 700000, 1},
                                           LimitCase{"RoomForNone", 560000, 0}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

// The bar of pieces still to place, 1 px bars a fraction of a pixel over
// three apart in the picture, comes out even on a screen of any size: every
// bar as many screen pixels wide as every other, all 247 of a new track.
class FullScreenBudgetBarOnScreen : public FullScreenFixture, public ::testing::WithParamInterface<ScreenSize> {};

void PrintTo(const ScreenSize& size, std::ostream* os)
{
    *os << size.width << " x " << size.height;
}

// The widths of the dark runs along one row of the screen, across the picture.
std::vector<int> darkRunWidths(const Snapshot& s, int y, int x0, int x1)
{
    std::vector<int> widths;
    int run = 0;
    for (int x = x0; x <= x1; x++) {
        bool dark = x < x1 && s.at(x, y).luminance() < 128;
        if (dark) {
            run++;
        } else if (run > 0) {
            widths.push_back(run);
            run = 0;
        }
    }
    return widths;
}

TEST_P(FullScreenBudgetBarOnScreen, EveryBarIsAsWideAsTheOthers)
{
    size = GetParam();
    launchFullScreen(false);
    if (HasFatalFailure() || HasFailure()) return;
    expectClickStartsStageFive();
    if (HasFailure()) return;
    Snapshot build;
    for (int hold : kHoldMs) {
        pressKey("space", hold);
        if (looksLikeBuild(build = waitForScreen(looksLikeBuild))) break;
    }
    ASSERT_TRUE(looksLikeBuild(build)) << keepPicture(screen());

    // The bars span the picture's rows 1 to 6; the middle one of those.
    Placement p = placement(size);
    int row = int(p.top + 3.5 * p.scale);
    Snapshot whole = screen();
    std::vector<int> widths = darkRunWidths(whole, row, int(p.left), int(p.left + 800 * p.scale));
    ASSERT_EQ(widths.size(), 247u) << keepPicture(whole);
    int wide = int(std::lround(p.scale));
    int others = 0;
    for (int width : widths) others += width != wide;
    EXPECT_EQ(others, 0) << "of 247 bars, " << others << " are not " << wide << " px wide: "
                         << keepPicture(whole);
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenBudgetBarOnScreen,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
