/*
 * Runs the game as a child process on a virtual X display, drives it with xdotool and judges its
 * state from window properties, pixels and output files. The fixture brings up the display server,
 * then its own X connection, then the game, and takes them down in the opposite order. Test steps
 * follow one loop: send a key, poll window or picture until a condition holds or time runs out,
 * then return the last result. The looksLike functions classify a Snapshot by luminance in fixed
 * window coordinates, so they depend on the exact layout of each screen.
 */
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// findWindows compares whole titles, so these two must match what the windows carry character for
// character.
const char* const kDialogTitle = "GLIDONAUT";
const char* const kGameCaption = "Glidonaut | 48 hour game for KX#9";

static void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The steady clock keeps deadlines right even when the system time is changed during a test.
static long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The condition is checked before the clock, so it runs at least once even with a timeout of 0,
// and once more after the last sleep. The total wait can therefore exceed timeoutMs by up to one
// step plus the time the condition itself takes.
bool pollUntil(const std::function<bool()>& done, int timeoutMs, int stepMs)
{
    long long end = nowMs() + timeoutMs;
    while (true) {
        if (done()) return true;
        if (nowMs() >= end) return false;
        sleepMs(stepMs);
    }
}

Rgb Snapshot::at(int x, int y) const
{
    // Callers use window coordinates; left and top tell where in the window the picture begins.
    // Points outside the picture give a default Rgb instead of reading past the array.
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb();
    return pixels[size_t(y) * width + x];
}

template <typename F>
static void forEachIn(const Snapshot& s, int x0, int y0, int x1, int y1, F f)
{
    // The rectangle is in window coordinates and excludes x1 and y1. It is clipped to the picture:
    // with left = 100 and width = 50, the range 90 to 120 becomes columns 0 to 19. A rectangle
    // wholly outside visits no pixels.
    x0 = std::max(x0 - s.left, 0);
    y0 = std::max(y0 - s.top, 0);
    x1 = std::min(x1 - s.left, s.width);
    y1 = std::min(y1 - s.top, s.height);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) f(s.pixels[size_t(y) * s.width + x]);
}

int Snapshot::medianLuminance(int x0, int y0, int x1, int y1) const
{
    std::vector<int> values;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { values.push_back(p.luminance()); });
    // No pixels gives -1, which fails any test for a minimum brightness.
    if (values.empty()) return -1;
    // Partial sorting is enough to put the middle value in place. With an even number of values
    // this is the upper of the two middle ones: of 4 values, the third smallest.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int Snapshot::darkestLuminance(int x0, int y0, int x1, int y1) const
{
    // An empty rectangle leaves 256, one above the brightest 8-bit value, so it counts as not dark
    // in comparisons such as "< 130".
    int darkest = 256;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { darkest = std::min(darkest, p.luminance()); });
    return darkest;
}

int Snapshot::countBelow(int x0, int y0, int x1, int y1, int luminance) const
{
    int n = 0;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { n += p.luminance() < luminance; });
    return n;
}

bool Snapshot::writePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels) out.put(char(p.r)).put(char(p.g)).put(char(p.b));
    return bool(out);
}

// Windows come and go while the tests look at them (the dialog closes, the
// game exits): a request about a window that is already gone is no fault.
static int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool XSession::open()
{
    // Xlib's default handler ends the process on a protocol error. With this one in place, which
    // holds for the whole process, a failed request shows up only in its return value, and the
    // methods below check that.
    XSetErrorHandler(ignoreXErrors);
    display = XOpenDisplay(nullptr);
    return display != nullptr;
}

void XSession::close()
{
    if (display) XCloseDisplay(display);
    display = nullptr;
}

static void collectWindows(Display* d, Window w, std::vector<Window>& out)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished during the walk is skipped along with its children; the rest of the
    // tree is still collected.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; i++) {
        out.push_back(children[i]);
        // The whole tree has to be searched because a window manager may wrap a game window in a
        // frame, so it need not be a direct child of the root.
        collectWindows(d, children[i], out);
    }
    if (children) XFree(children);
}

bool XSession::isViewable(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a)) return false;
    return a.map_state == IsViewable;
}

std::vector<Window> XSession::findWindows(const std::string& name)
{
    std::vector<Window> all, found;
    collectWindows(display, DefaultRootWindow(display), all);
    for (Window w : all)
        if (windowName(w) == name && isViewable(w)) found.push_back(w);
    return found;
}

Window XSession::findWindow(const std::string& name)
{
    std::vector<Window> found = findWindows(name);
    return found.empty() ? 0 : found.front();
}

Window XSession::waitForWindow(const std::string& name, int timeoutMs)
{
    Window found = 0;
    // The lambda stores each result in found, so after a timeout it holds the 0 of the last
    // attempt.
    pollUntil([&] { return (found = findWindow(name)) != 0; }, timeoutMs);
    return found;
}

static std::string textProperty(Display* d, Window w, Atom property)
{
    XTextProperty text;
    if (!XGetTextProperty(d, w, &text, property)) return "";
    std::string value;
    if (text.value) value.assign(reinterpret_cast<char*>(text.value), text.nitems);
    if (text.value) XFree(text.value);
    return value;
}

std::string XSession::windowName(Window w)
{
    return textProperty(display, w, XA_WM_NAME);
}

std::string XSession::iconName(Window w)
{
    return textProperty(display, w, XA_WM_ICON_NAME);
}

Geometry XSession::geometry(Window w)
{
    Geometry g;
    Window root, child;
    int x, y;
    unsigned int width, height, border, depth;
    if (!XGetGeometry(display, w, &root, &x, &y, &width, &height, &border, &depth)) return g;
    // XGetGeometry reports the position relative to the parent, which may be a frame. Translating
    // the window's own origin to the root gives the position on the screen.
    XTranslateCoordinates(display, w, root, 0, 0, &g.x, &g.y, &child);
    g.width = int(width);
    g.height = int(height);
    return g;
}

Geometry XSession::screenSize()
{
    Geometry g;
    g.width = DisplayWidth(display, DefaultScreen(display));
    g.height = DisplayHeight(display, DefaultScreen(display));
    return g;
}

bool XSession::icon(Window w, int& width, int& height, std::vector<Rgb>& pixels)
{
    Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 4 MiB are read. A missing property still
    // succeeds but leaves no data, hence the second check.
    if (XGetWindowProperty(display, w, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success || !data)
        return false;
    // Xlib hands 32-bit items over as longs: width, height, then one ARGB
    // value a pixel.
    const long* values = reinterpret_cast<const long*>(data);
    // The first test guards the reads of values[0] and values[1]. A 16 by 16 icon needs 2 + 256 =
    // 258 items; further icons after the first may follow and are ignored.
    bool found = count >= 2 && count >= 2 + (unsigned long)(values[0] * values[1]);
    if (found) {
        width = int(values[0]);
        height = int(values[1]);
        pixels.resize(size_t(width) * height);
        for (size_t i = 0; i < pixels.size(); i++) {
            // Alpha, in the top 8 bits, is dropped; the colours are not blended with any
            // background.
            unsigned long argb = (unsigned long)values[2 + i];
            pixels[i].r = int((argb >> 16) & 0xff);
            pixels[i].g = int((argb >> 8) & 0xff);
            pixels[i].b = int(argb & 0xff);
        }
    }
    XFree(data);
    return found;
}

void XSession::watchRootMessages()
{
    // Requests to the window manager are sent to the root window as client messages, and this mask
    // delivers them here too. It must be selected before the game starts, or early requests would
    // be missed; the XSync makes sure the server has handled it.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
}

bool XSession::askedForFullScreen(Window w)
{
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // The round trip brings in all events the server has already sent, so the loop below sees them
    // without blocking.
    XSync(display, False);
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        // Events of other kinds are taken off the queue and lost, so nothing else may rely on
        // reading them from this connection.
        if (e.type != ClientMessage || e.xclient.message_type != state) continue;
        // Action 1 adds a state, 2 toggles it; the message names up to two.
        long action = e.xclient.data.l[0];
        bool names = Atom(e.xclient.data.l[1]) == fullScreen || Atom(e.xclient.data.l[2]) == fullScreen;
        // Requests are remembered for all windows, since the queue is emptied here and a later
        // call may ask again or about another window.
        if ((action == 1 || action == 2) && names) fullScreenRequests.push_back(e.xclient.window);
    }
    return std::find(fullScreenRequests.begin(), fullScreenRequests.end(), w) !=
           fullScreenRequests.end();
}

Window XSession::focusWindow()
{
    Window w;
    int revert;
    XGetInputFocus(display, &w, &revert);
    return w;
}

bool XSession::isSelfOrInside(Window w, Window inner)
{
    Window rootWindow = DefaultRootWindow(display);
    // Focus may lie on a child of the window in question, so the walk goes up through the parents.
    // It ends at the root, and the special focus values 0 (none) and PointerRoot are no windows to
    // walk from; all of these give false.
    while (inner != 0 && inner != PointerRoot && inner != rootWindow) {
        if (inner == w) return true;
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, inner, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        inner = parent;
    }
    return false;
}

static int channel(unsigned long pixel, unsigned long mask)
{
    // Without a set bit the search for the shift below would never end.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    unsigned long max = mask >> shift;
    // Scales a channel of any width to 0..255. With mask 0xf800 the shift is 11 and max is 31, so
    // a raw value of 16 becomes 16 * 255 / 31 = 131.
    return int(((pixel & mask) >> shift) * 255 / max);
}

Snapshot XSession::grab(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a)) return Snapshot();
    return grab(w, 0, 0, a.width, a.height);
}

Snapshot XSession::grab(Window w, int x, int y, int width, int height)
{
    Snapshot s;
    XWindowAttributes a;
    // XGetImage fails on a window that is not viewable, so such a window yields an empty Snapshot.
    // Polling callers then simply try again.
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return s;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // The area must lie inside the window, or the request is refused as a whole. For a window 800
    // wide, x = 700 with width = 200 is cut to 100.
    width = std::min(width, a.width - x);
    height = std::min(height, a.height - y);
    if (width <= 0 || height <= 0) return s;
    XImage* image = XGetImage(display, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // The window can still disappear between the attribute check and this request.
    if (!image) return s;
    s.left = x;
    s.top = y;
    s.width = width;
    s.height = height;
    s.pixels.resize(size_t(width) * height);
    // The usual 32-bit little-endian layout is read directly; anything else
    // goes through Xlib, which is slower.
    bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int row = 0; row < height; row++) {
        const unsigned char* line =
            reinterpret_cast<const unsigned char*>(image->data) + size_t(row) * image->bytes_per_line;
        for (int col = 0; col < width; col++) {
            unsigned long p;
            if (direct) {
                const unsigned char* q = line + 4 * col;
                // The top byte is widened before shifting, because 128 or more shifted by 24 would
                // not fit a signed int.
                p = q[0] | (q[1] << 8) | (q[2] << 16) | (unsigned long)(q[3]) << 24;
            } else {
                p = XGetPixel(image, col, row);
            }
            Rgb& c = s.pixels[size_t(row) * width + col];
            c.r = channel(p, image->red_mask);
            c.g = channel(p, image->green_mask);
            c.b = channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return s;
}

// Asks politely, as a window manager does when its close button is used: the program gets a
// message and decides itself what to do. An empty event mask sends it to the client that created
// the window.
void XSession::sendClose(Window w)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, w, False, NoEventMask, &e);
    // Nothing here waits for a reply, so without the flush the message could stay in Xlib's
    // buffer.
    XFlush(display);
}

// Waits for a child under a time limit and reaps it. True with its exit
// status (128 + the signal when a signal ended it); false, with status -1,
// when the time ran out and it had to be killed.
static bool reap(pid_t pid, int timeoutMs, int& status)
{
    long long end = nowMs() + timeoutMs;
    while (true) {
        int raw;
        pid_t r = waitpid(pid, &raw, WNOHANG);
        if (r == pid) {
            // A child ended by signal 9 gives 128 + 9 = 137, as a shell would report it.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        if (r < 0 && errno != EINTR) return false;
        if (nowMs() >= end) {
            ::kill(pid, SIGKILL);
            // The killed child still has to be collected or it would remain as a zombie. The wait
            // is short, as SIGKILL cannot be caught, and is repeated when a signal interrupts it.
            while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
            }
            status = -1;
            return false;
        }
        sleepMs(10);
    }
}

// A child started by a test ends with the test, even when the test itself
// is killed (a time limit of CTest, a broken pipe) before it can clean up.
static void dieWithParent(pid_t parent)
{
    // The setting survives the exec that follows. Linux ties it to the thread that forked, so
    // children must not be started from a thread that ends early.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died between the fork and the prctl, in which case no signal would come.
    // The child then has a different parent, which is why callers take their process id before
    // forking.
    if (getppid() != parent) _exit(125);
}

bool xdotool(const std::vector<std::string>& args, int timeoutMs)
{
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dieWithParent(parent);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdotool"));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process. The status
        // 127 makes the caller return false when xdotool cannot be run.
        _exit(127);
    }
    int status;
    return reap(pid, timeoutMs, status) && status == 0;
}

static std::string seconds(int ms)
{
    return std::to_string(ms / 1000.0);
}

void pressKey(const std::string& keysym, int holdMs)
{
    // Press, hold and release go out in one xdotool run. The hold counts against its time limit,
    // so it must stay well below that or the process is killed with the key still down.
    xdotool({"keydown", keysym, "sleep", seconds(holdMs), "keyup", keysym});
}

void clickAt(Window w, int x, int y, int button)
{
    std::string b = std::to_string(button);
    xdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y),
             "sleep", "0.1", "mousedown", b, "sleep", "0.12", "mouseup", b});
}

bool focus(XSession& x, Window w)
{
    xdotool({"windowfocus", std::to_string(w)});
    // The result of the command is ignored; what counts is that the server reports the focus on
    // the window or one of its children.
    return pollUntil([&] { return x.isSelfOrInside(w, x.focusWindow()); }, 5000);
}

bool GameProcess::start(DataFolder data)
{
    std::string pattern = (fs::temp_directory_path() / "glidonaut-window-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    // Recorded before anything else can fail, so that the destructor removes the directory even
    // after a failed start.
    workDir = buffer.data();
    outputPath = workDir + "/output.txt";
    audioPath = workDir + "/audio.raw";
    if (data == DataFolder::Linked) {
        std::error_code error;
        fs::create_directory_symlink(fs::path(GLIDONAUT_SOURCE_DIR) / "data",
                                     fs::path(workDir) / "data", error);
        if (error) return false;
    }

    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dieWithParent(parent);
        // From here on only the child is affected: its directory, output and environment change
        // while the test process keeps its own. Failures become exit status 126, or 127 when the
        // game cannot be executed.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((workDir + "/errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        // SDL's disk driver writes the raw sound to a file, so no sound card is needed and the
        // tests can read what was played.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audioPath.c_str(), 1);
        execl(GLIDONAUT_BINARY, GLIDONAUT_BINARY, (char*)nullptr);
        _exit(127);
    }
    // Only the fork is known to have worked; a failure in the child shows later through its exit
    // status.
    return true;
}

bool GameProcess::hasExited()
{
    if (pid <= 0) return true;
    int raw;
    if (waitpid(pid, &raw, WNOHANG) != pid) return false;
    exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    // Once collected, the process id may be reused by the system, so it is dropped to keep kill()
    // from hitting a stranger.
    pid = -1;
    return true;
}

bool GameProcess::waitForExit(int timeoutMs)
{
    // Nothing left to wait for: a recorded status of 0 or more means the game ended by itself,
    // while -1 stands for a timeout.
    if (pid <= 0) return exitStatus >= 0;
    bool exited = reap(pid, timeoutMs, exitStatus);
    pid = -1;
    return exited;
}

void GameProcess::kill()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int raw;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    pid = -1;
}

GameProcess::~GameProcess()
{
    kill();
    if (!workDir.empty()) {
        std::error_code error;
        // remove_all deletes a symbolic link without following it, so the linked data folder in
        // the source tree stays intact. Errors are swallowed because a destructor must not throw.
        fs::remove_all(workDir, error);
    }
}

std::string GameProcess::output() const
{
    std::ifstream in(outputPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t GameProcess::audioBytes() const
{
    std::error_code error;
    auto size = fs::file_size(audioPath, error);
    return error ? 0 : size_t(size);
}

std::vector<int16_t> GameProcess::audioSamples(size_t fromByte) const
{
    std::ifstream in(audioPath, std::ios::binary);
    // Rounds down to an even offset so that the two bytes of a sample stay together: 7 becomes 6.
    in.seekg(std::streamoff(fromByte & ~size_t(1)));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The game may be in the middle of writing, so an odd last byte is left out.
    std::vector<int16_t> samples(bytes.size() / 2);
    // Bytes are joined low byte first: 0x34 followed by 0x12 gives 0x1234.
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

// The random-level button at the bottom right has a dark grey frame that
// no other screen draws, under the black title, on the white background
// that the title fade reaches only at its end.
bool looksLikeMenu(const Snapshot& s)
{
    if (!s.valid()) return false;
    int dark = 0, columns = 0;
    // Each of the 140 columns counts as dark if any of its 7 rows is, so the line may sit a few
    // pixels higher or lower. The check below then needs 90% of them, that is 126.
    for (int x = 650; x < 790; x++, columns++) dark += s.darkestLuminance(x, 572, x + 1, 579) < 130;
    bool buttonTop = dark * 10 >= columns * 9;
    // The area is 7 by 11 pixels, so a vertical line one pixel wide is just enough to reach 11.
    bool buttonLeft = s.countBelow(639, 580, 646, 591, 130) >= 11;
    bool title = s.countBelow(290, 50, 510, 82, 100) > 20;
    return buttonTop && buttonLeft && title && menuBackgroundLuminance(s) >= 230;
}

int menuBackgroundLuminance(const Snapshot& s)
{
    // The median ignores a minority of odd pixels in the area, so it gives the background even if
    // something small is drawn over it.
    return s.medianLuminance(340, 215, 460, 285);
}

// The introduction page lies under a 70% white veil, so nothing of the level
// is darker than about 178 there: not the bar of pieces along the top edge
// and not the first triangle marker at the bottom left, both opaque black
// in the other phases.
static bool veiled(const Snapshot& s)
{
    // The limit of 150 leaves room below the 178 of veiled black, and far more above plain black.
    return s.darkestLuminance(14, 564, 47, 597) >= 150 && s.darkestLuminance(0, 1, 800, 7) >= 150;
}

bool looksLikeIntro(const Snapshot& s)
{
    // The veil is required here and ruled out in looksLikeBuild, so a picture can never pass as
    // both.
    if (!s.valid() || looksLikeMenu(s) || !veiled(s)) return false;
    bool heading = s.countBelow(95, 45, 330, 76, 150) > 30;
    bool startHint = s.countBelow(95, 457, 330, 475, 150) > 15;
    return heading && startHint;
}

bool looksLikeBuild(const Snapshot& s)
{
    if (!s.valid() || looksLikeMenu(s) || veiled(s)) return false;
    return countBudgetBars(s) > 0;
}

// The mode hint at the top left stays while the bar of pieces is gone.
bool looksLikeDriving(const Snapshot& s)
{
    if (!s.valid() || looksLikeMenu(s)) return false;
    bool hint = s.countBelow(8, 22, 100, 36, 150) > 20;
    return hint && countBudgetBars(s) == 0;
}

// The bars are 1 pixel wide, 5 high and 3.2307692 pixels apart from x = 1,
// and each placed piece takes the rightmost one, so the position of the
// rightmost bar tells how many are left. A bar is dark at y = 3 and has
// white below it; a piece of track crossing the top edge is dark at both.
static bool barAt(const Snapshot& s, int x)
{
    return s.at(x, 3).luminance() < 215 && s.at(x, 9).luminance() >= 215;
}

int countBudgetBars(const Snapshot& s)
{
    const float pitch = 3.2307692f;
    // Scanning from the right finds the highest bar first. Columns are counted from 0, so the
    // picture must begin at the left edge of the window.
    for (int x = s.width - 1; x >= 1; x--) {
        if (!barAt(s, x)) continue;
        // Rounds to the nearest bar, since bars land on whole pixels: x = 30 gives 29 / 3.23 =
        // 8.98, rounded to 9, so it is bar 10.
        int n = int((x - 1) / pitch + 0.5f) + 1;
        // The two bars before it must be there as well.
        int before1 = int(1 + pitch * (n - 2)), before2 = int(1 + pitch * (n - 3));
        // For bar 10 the neighbours are expected at 26 or 27 and at 23 or 24; the extra column
        // allows for rounding when drawing. Bars 1 and 2 have too few neighbours and are accepted
        // alone. A lone dark pixel elsewhere fails and the scan moves on.
        bool neighbours = n < 3 || ((barAt(s, before1) || barAt(s, before1 + 1)) &&
                                    (barAt(s, before2) || barAt(s, before2 + 1)));
        if (neighbours) return n;
    }
    return 0;
}

void GameWindowTest::TearDown()
{
    // The connection is closed while the server still runs, because Xlib ends the whole process
    // when it loses its server.
    game.kill();
    x.close();
    xvfb.stop();
}

void GameWindowTest::launch(DataFolder data, int screenWidth, int screenHeight)
{
    // A failed ASSERT only leaves this function, so callers have to check HasFatalFailure before
    // going on.
    ASSERT_TRUE(xvfb.start(screenWidth, screenHeight));
    ASSERT_TRUE(x.open()) << "cannot connect to " << xvfb.name;
    x.watchRootMessages();
    ASSERT_TRUE(game.start(data)) << "cannot start " << GLIDONAUT_BINARY;
}

Window GameWindowTest::waitForDialog()
{
    Window w = x.waitForWindow(kDialogTitle, kAppearMs);
    // Records the failure but lets the test continue, so callers must handle a result of 0.
    EXPECT_NE(w, 0u) << "no window titled \"" << kDialogTitle << "\"; output:\n" << game.output();
    return w;
}

Window GameWindowTest::waitForGameWindow()
{
    Window w = x.waitForWindow(kGameCaption, kAppearMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << kGameCaption << "\"; output:\n" << game.output();
    return w;
}

bool GameWindowTest::questionHasFocus()
{
    Window focused = x.focusWindow();
    for (Window w : x.findWindows(kDialogTitle))
        if (x.isSelfOrInside(w, focused)) return true;
    return false;
}

Window GameWindowTest::answerQuestion(const std::string& keysym)
{
    Window dialog = waitForDialog();
    if (!dialog) return 0;
    // Keys go to the window with the focus, which the question takes by
    // itself once it can be seen (whether it does is a test of its own);
    // until then a key could go astray. A second press only goes out when
    // the first one found the question still waiting.
    pollUntil([&] { return questionHasFocus(); }, kSettleMs / 4);
    // Each round uses another hold time, in case the previous press was not noticed.
    for (int hold : kHoldMs) {
        pressKey(keysym, hold);
        Window w = x.waitForWindow(kGameCaption, kAppearMs / 4);
        if (w) return w;
        // The question is gone, so the key was taken; another press could reach the game instead.
        // The full wait below then covers a slow start and reports a window that never comes.
        if (!x.findWindow(kDialogTitle)) break;
    }
    return waitForGameWindow();
}

Window GameWindowTest::launchWindowed(DataFolder data)
{
    launch(data);
    if (HasFatalFailure()) return 0;
    Window w = answerQuestion("Escape");
    if (!w) return 0;
    EXPECT_TRUE(focus(x, w)) << "the game window does not take the keyboard focus";
    return w;
}

Snapshot GameWindowTest::waitForPicture(Window w, const std::function<bool(const Snapshot&)>& test,
                                        int timeoutMs)
{
    Snapshot last;
    pollUntil([&] {
        last = x.grab(w);
        return test(last);
    }, timeoutMs, 40);
    // After a timeout this is the last picture that failed the test, so callers must apply the
    // test again to tell success from failure.
    return last;
}

std::string GameWindowTest::keepPicture(const Snapshot& s)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterized tests contain slashes, which would be read as directories. A later
    // picture of the same test replaces the earlier one.
    for (char& c : name)
        if (c == '/') c = '-';
    name = "last-picture-" + name + ".ppm";
    s.writePpm(name);
    return name;
}

bool GameWindowTest::pressUntil(Window w, const std::string& keysym,
                                const std::function<bool(const Snapshot&)>& test)
{
    Snapshot last;
    for (int hold : kHoldMs) {
        // The key is sent before any check and again if the picture does not change in time, so a
        // second press must not undo the first.
        pressKey(keysym, hold);
        last = waitForPicture(w, test, kSettleMs / 3);
        if (test(last)) return true;
    }
    ADD_FAILURE() << "after pressing " << keysym << " the window shows " << keepPicture(last);
    return false;
}

Window GameWindowTest::launchToMenu(DataFolder data)
{
    Window w = launchWindowed(data);
    if (!w) return 0;
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed";
    return looksLikeMenu(menu) ? w : 0;
}

bool GameWindowTest::pressUntilExit(const std::string& keysym)
{
    for (int hold : kHoldMs) {
        pressKey(keysym, hold);
        if (pollUntil([&] { return game.hasExited(); }, kExitMs / 3)) return true;
    }
    // Unlike pressUntil, no failure is recorded here; the caller has to check the result.
    return false;
}
