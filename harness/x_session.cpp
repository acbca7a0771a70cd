/*
 * Finds, inspects and photographs another program's windows over Xlib. open has to succeed first,
 * since the lookups and requests hand display to Xlib unchecked. Windows are found by walking the
 * tree below the root and comparing titles anew on each call, so a window found may be gone by the
 * next request; the error handler lets such a request fail through its return value. Full-screen
 * requests are gathered from the event queue into fullScreenRequests, which works only after
 * watchRootMessages has asked for them.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "waiting.h"

// Windows come and go while the tests look at them (the dialog closes, the
// game exits): a request about a window that is already gone is no fault.
static int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool XSession::open()
{
    // The handler holds for the whole process, not for this connection alone. Xlib's default one
    // would end the process on the first request about a vanished window.
    XSetErrorHandler(ignoreXErrors);
    display = XOpenDisplay(nullptr);
    return display != nullptr;
}

void XSession::close()
{
    if (display) XCloseDisplay(display);
    // Cleared so that a second close, such as the destructor's after an explicit one, does
    // nothing.
    display = nullptr;
}

static void collectWindows(Display* d, Window w, std::vector<Window>& out)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window destroyed since its parent was listed only ends its own branch of the walk.
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; i++) {
        // A parent goes in before its children, and siblings in stacking order from the bottom up.
        // This order decides which of several windows of one name findWindow returns.
        out.push_back(children[i]);
        collectWindows(d, children[i], out);
    }
    if (children) XFree(children);
}

bool XSession::isViewable(Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a)) return false;
    // IsViewable needs the ancestors mapped as well; a mapped window inside an unmapped one counts
    // as not viewable.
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
    // XGetGeometry gives a position relative to the parent, which may be a window manager's frame.
    // Translating the window's own origin (0, 0) gives its place on the root instead.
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
    // The length counts 32-bit units, so at most 4 MiB are read. A window without the property
    // still yields Success but no data, hence the second test.
    if (XGetWindowProperty(display, w, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success || !data)
        return false;
    // Xlib hands 32-bit items over as longs: width, height, then one ARGB
    // value a pixel.
    const long* values = reinterpret_cast<const long*>(data);
    // The size is read only once two items are known to be there. A 48 x 48 icon needs 2 + 2304 =
    // 2306 items; further icons after the first are ignored.
    bool found = count >= 2 && count >= 2 + (unsigned long)(values[0] * values[1]);
    if (found) {
        width = int(values[0]);
        height = int(values[1]);
        pixels.resize(size_t(width) * height);
        for (size_t i = 0; i < pixels.size(); i++) {
            // The alpha byte is dropped: 0x80FF4020 becomes r 255, g 64, b 32.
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
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Waits until the server has taken the selection, so that a game started afterwards cannot
    // send its request unnoticed.
    XSync(display, False);
}

bool XSession::askedForFullScreen(Window w)
{
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Fetches what the server has already sent, so that the XPending loop sees requests made up to
    // now.
    XSync(display, False);
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        // Events read here leave the queue for good, and those of other kinds are dropped.
        // Requests from other windows are therefore kept in the list for a later question about
        // them.
        if (e.type != ClientMessage || e.xclient.message_type != state) continue;
        // Action 1 adds a state, 2 toggles it; the message names up to two.
        long action = e.xclient.data.l[0];
        bool names = Atom(e.xclient.data.l[1]) == fullScreen || Atom(e.xclient.data.l[2]) == fullScreen;
        // A removal (action 0) takes nothing off the list: the answer is whether the window has
        // asked at some time, not whether it is full screen now.
        if ((action == 1 || action == 2) && names) fullScreenRequests.push_back(e.xclient.window);
    }
    return std::find(fullScreenRequests.begin(), fullScreenRequests.end(), w) !=
           fullScreenRequests.end();
}

Window XSession::focusWindow()
{
    Window w;
    int revert;
    // The result may be None or PointerRoot, which are not windows; isSelfOrInside sorts them out.
    XGetInputFocus(display, &w, &revert);
    return w;
}

bool XSession::isSelfOrInside(Window w, Window inner)
{
    Window rootWindow = DefaultRootWindow(display);
    // Climbs from inner through its parents. The root ends the climb before it is compared, so the
    // answer for w as the root is false.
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

bool XSession::focusIsOnWindowNamed(const std::string& name)
{
    Window focused = focusWindow();
    for (Window w : findWindows(name))
        if (isSelfOrInside(w, focused)) return true;
    return false;
}

static int channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest bit, and the loop below would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    // Scales the channel's own range to 0..255: with mask 0xf800 the shift is 11 and max is 31, so
    // a channel value of 16 becomes 16 * 255 / 31 = 131.
    unsigned long max = mask >> shift;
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
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return s;
    x = std::max(x, 0);
    y = std::max(y, 0);
    // XGetImage refuses a rectangle that leaves the window, so the size is cut at the right and
    // lower edges: in a window 800 wide, x = 700 with width 200 leaves 100.
    width = std::min(width, a.width - x);
    height = std::min(height, a.height - y);
    if (width <= 0 || height <= 0) return s;
    XImage* image = XGetImage(display, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // The request can still fail, as for a window partly off the screen or closed since the check;
    // the snapshot then stays empty and valid() is false.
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
        // Rows start bytes_per_line apart, which can be more than the pixels take up because of
        // padding.
        const unsigned char* line =
            reinterpret_cast<const unsigned char*>(image->data) + size_t(row) * image->bytes_per_line;
        for (int col = 0; col < width; col++) {
            unsigned long p;
            if (direct) {
                const unsigned char* q = line + 4 * col;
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
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected.
    XSendEvent(display, w, False, NoEventMask, &e);
    XFlush(display);
}
