#include "platform/desktop/dialog.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include "geom/view.h"
#include "platform/desktop/display_check.h"
#include "services/glyphs.h"
#include "platform/desktop/x11_window.h"

class DialogButton {
public:
    int x = 0;
    int y = 0;
    int w = kDialogButtonWidth;
    int h = kDialogButtonHeight;
    const char* label = "";
    DialogAnswer answer = DialogFailed;

    // The w x h pixels that the button's face fills.
    bool contains(int px, int py) const
    {
        ScreenRect face = {x, y, x + w - 1, y + h - 1};
        return face.contains(px, py);
    }
};

// Everything the window shows, and the button the mouse went down on: the
// text, one entry a line, each centred with its baseline given, above one
// or two buttons.
class Dialog {
public:
    SDL_Surface* screen = nullptr;
    GlyphFont font;
    bool hasFont = false;
    std::vector<std::string> lines;
    std::vector<int> baselines;
    DialogButton buttons[2];
    int buttonCount = 2;
    int pressed = -1;
};

static void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

static void frame(SDL_Surface* s, int x, int y, int w, int h, int thick, Uint8 r, Uint8 g,
                  Uint8 b)
{
    fill(s, x, y, w, thick, r, g, b);
    fill(s, x, y + h - thick, w, thick, r, g, b);
    fill(s, x, y, thick, h, r, g, b);
    fill(s, x + w - thick, y, thick, h, r, g, b);
}

// Darkens one pixel towards black by the glyph's coverage, whatever the
// surface's pixel format, so the text keeps its smooth edges.
static void inkPixel(SDL_Surface* s, int x, int y, int coverage)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h || coverage == 0) return;
    int bytes = s->format->BytesPerPixel;
    Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * bytes;
    Uint32 pixel = 0;
    memcpy(&pixel, p, bytes);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    int keep = 255 - coverage;
    pixel = SDL_MapRGB(s->format, (Uint8)(r * keep / 255), (Uint8)(g * keep / 255),
                       (Uint8)(b * keep / 255));
    memcpy(p, &pixel, bytes);
}

static int textWidth(const Dialog& dialog, const char* text)
{
    int width = 0;
    for (const char* c = text; *c; c++) {
        unsigned char code = (unsigned char)*c;
        if (code >= 32 && code < 128) width += dialog.font.glyphs[code - 32].advance;
    }
    return width;
}

static void drawText(Dialog& dialog, const char* text, int x, int baseline)
{
    if (!dialog.hasFont) return;
    SDL_Surface* s = dialog.screen;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) return;
    for (const char* c = text; *c; c++) {
        unsigned char code = (unsigned char)*c;
        if (code < 32 || code >= 128) continue;
        const GlyphBitmap& glyph = dialog.font.glyphs[code - 32];
        for (int row = 0; row < glyph.rows; row++)
            for (int column = 0; column < glyph.width; column++)
                inkPixel(s, x + glyph.left + column, baseline - glyph.top + row,
                         glyph.coverage[(size_t)row * glyph.width + column]);
        x += glyph.advance;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Yes is the default button, the one Return presses, and is framed in
// blue; a button the mouse holds down is drawn darker.
static void drawButton(Dialog& dialog, int index)
{
    const DialogButton& button = dialog.buttons[index];
    SDL_Surface* s = dialog.screen;
    Uint8 face = dialog.pressed == index ? 190 : 225;
    fill(s, button.x, button.y, button.w, button.h, face, face, face);
    if (button.answer == DialogYes)
        frame(s, button.x, button.y, button.w, button.h, 2, 0, 90, 200);
    else
        frame(s, button.x, button.y, button.w, button.h, 1, 120, 120, 120);
    int baseline = button.y + (button.h + dialog.font.ascent - dialog.font.descent) / 2;
    drawText(dialog, button.label, button.x + (button.w - textWidth(dialog, button.label)) / 2,
             baseline);
}

static void drawDialog(Dialog& dialog)
{
    SDL_Surface* s = dialog.screen;
    fill(s, 0, 0, s->w, s->h, 236, 236, 236);
    for (size_t i = 0; i < dialog.lines.size(); i++) {
        const char* line = dialog.lines[i].c_str();
        drawText(dialog, line, (s->w - textWidth(dialog, line)) / 2, dialog.baselines[i]);
    }
    for (int i = 0; i < dialog.buttonCount; i++) drawButton(dialog, i);
    SDL_UpdateRect(s, 0, 0, 0, 0);
}

// Without a window manager nobody gives a new window the keyboard, so the
// dialog takes it itself once the window can be seen. A window manager
// may refuse or move the focus; that is its right, and any X error it
// causes here is ignored.
static void takeFocus()
{
    X11Window x11;
    if (!x11.find()) return;
    Display* display = x11.display;
    Window window = x11.window;

    x11.lock();
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    for (int attempt = 0; attempt < 200; attempt++) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            break;
        SDL_Delay(10);
    }
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    x11.unlock();
}


static bool handleMouse(Dialog& dialog, const SDL_MouseButtonEvent& event, DialogAnswer& answer)
{
    if (event.button != SDL_BUTTON_LEFT) return false;
    int hit = -1;
    for (int i = 0; i < dialog.buttonCount; i++)
        if (dialog.buttons[i].contains(event.x, event.y)) hit = i;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        dialog.pressed = hit;
        drawDialog(dialog);
        return false;
    }
    // A click counts where the button went both down and up.
    bool clicked = hit >= 0 && hit == dialog.pressed;
    dialog.pressed = -1;
    drawDialog(dialog);
    if (clicked) answer = dialog.buttons[hit].answer;
    return clicked;
}

// SDL turns SIGINT and SIGTERM into the same quit event as a window
// manager's close button, and the two mean different things here: a closed
// question is unanswered, a stop signal ends the program. While the
// question is up the dialog catches the signals itself (SDL leaves a
// handler that is already there alone) and puts the old ones back after.
// A signal the launcher told the game to ignore, as a shell does for a
// job in the background, stays ignored, as SDL leaves it in the game.
static volatile sig_atomic_t gStopSignal = 0;

static void noteStopSignal(int signal)
{
    gStopSignal = signal;
}

static void catchUnlessIgnored(int signal, struct sigaction& old)
{
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

class StopSignals {
public:
    struct sigaction oldInterrupt, oldTerminate;

    StopSignals()
    {
        gStopSignal = 0;
        catchUnlessIgnored(SIGINT, oldInterrupt);
        catchUnlessIgnored(SIGTERM, oldTerminate);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &oldInterrupt, nullptr);
        sigaction(SIGTERM, &oldTerminate, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool caught() const { return gStopSignal != 0; }
};

const int kEventPollMs = 10;

static DialogAnswer waitForAnswer(Dialog& dialog, const StopSignals& stop, std::string& reason)
{
    DialogAnswer answer = DialogFailed;
    SDL_Event event;
    while (!stop.caught()) {
        if (!SDL_PollEvent(&event)) {
            SDL_Delay(kEventPollMs);
            continue;
        }
        switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_RETURN) return DialogYes;
            if (event.key.keysym.sym == SDLK_ESCAPE) return DialogNo;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (handleMouse(dialog, event.button, answer)) return answer;
            break;
        case SDL_VIDEOEXPOSE:
        case SDL_ACTIVEEVENT:
            drawDialog(dialog);
            break;
        case SDL_QUIT:
            // A stop signal that arrived just now also comes as a quit.
            if (stop.caught()) return DialogStopped;
            reason = "the question was closed unanswered";
            return DialogFailed;
        default:
            break;
        }
    }
    return DialogStopped;
}

static void layOut(Dialog& dialog, const char* question, std::future<bool>& fontLoaded)
{
    dialog.lines = {question};
    dialog.baselines = {40};
    dialog.buttons[0].x = kDialogYesLeft;
    dialog.buttons[0].label = "Yes";
    dialog.buttons[0].answer = DialogYes;
    dialog.buttons[1].x = kDialogNoLeft;
    dialog.buttons[1].label = "No";
    dialog.buttons[1].answer = DialogNo;
    for (DialogButton& button : dialog.buttons) button.y = kDialogButtonTop;

    // Without the font the buttons are still there, only unlabelled.
    dialog.hasFont = fontLoaded.get();
}

// A question asked on a video driver that shows nothing would wait for an
// answer nobody can give.
static bool showsWindows(std::string& reason)
{
    std::string name;
    if (!onHiddenVideoDriver(name)) return true;
    std::string cause = explainUnusableDisplay();
    reason = cause.empty() ? "no display to ask on (only the " + name + " video driver; " +
                                 displayTried() + ")"
                           : "no display to ask on: " + cause;
    return false;
}

// The question is a picture in memory put on the screen as it is; showing
// it through SDL's OpenGL renderer would load the whole OpenGL driver
// (about a tenth of a second and 70 MiB) before the game's window is even
// asked for. So SDL is told to use its software renderer while the
// question is up, unless the user has chosen a renderer already.
class SoftwareRendering {
public:
    SoftwareRendering()
    {
        for (Choice& c : choices) {
            c.ours = getenv(c.name) == nullptr;
            if (c.ours) setenv(c.name, c.value, 1);
        }
    }
    ~SoftwareRendering()
    {
        for (Choice& c : choices)
            if (c.ours) unsetenv(c.name);
    }

private:
    struct Choice {
        const char* name;
        const char* value;
        bool ours;
    } choices[2] = {{"SDL_RENDER_DRIVER", "software", false},
                    {"SDL_FRAMEBUFFER_ACCELERATION", "0", false}};
};

// Shows the dialog in a window of the given size until it is answered,
// laid out once the window is open. The video is started only for it and
// shut down again after it, so that the game's own start of SDL begins from
// nothing.
static DialogAnswer showDialog(Dialog& dialog, const char* title, SDL_Surface* icon, int width,
                               int height, const std::function<void()>& layOutDialog,
                               std::string& reason)
{
    StopSignals stop;
    bool videoWasOn = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasOn && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        reason = std::string("no display to ask on: ") + SDL_GetError();
        // What the failed start left half done is undone, so that a later
        // start of video fails again with its reason.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return stop.caught() ? DialogStopped : DialogFailed;
    }

    DialogAnswer answer = DialogFailed;
    if (showsWindows(reason)) {
        SDL_WM_SetCaption(title, title);
        if (icon) SDL_WM_SetIcon(icon, nullptr);
        dialog.screen = SDL_SetVideoMode(width, height, 32, SDL_SWSURFACE);
        if (!dialog.screen) reason = std::string("cannot open a window: ") + SDL_GetError();
        // SDL's own title can go missing; the question is found by its title.
        else nameX11Window(title, title);
    }
    if (dialog.screen) {
        layOutDialog();
        drawDialog(dialog);
        takeFocus();
        answer = waitForAnswer(dialog, stop, reason);
    }

    if (!videoWasOn) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    return stop.caught() ? DialogStopped : answer;
}

DialogAnswer askYesNo(const char* title, const char* question, SDL_Surface* icon,
                      std::string& reason)
{
    // The face is found and rasterised while SDL opens the window. The
    // environment is set before that task starts and put back only after it
    // has ended (the future waits for it as it goes), since changing the
    // environment while another thread reads it is not safe.
    Dialog dialog;
    SoftwareRendering software;
    std::future<bool> fontLoaded = std::async(std::launch::async, [&dialog] {
        std::string fontReason;
        return loadGlyphFont(kGameFontFace, kQuestionFace.height, kQuestionFace.width,
                             kQuestionFace.weight, dialog.font, fontReason);
    });

    return showDialog(dialog, title, icon, kDialogWidth, kDialogHeight,
                      [&] { layOut(dialog, question, fontLoaded); }, reason);
}

// The message's lines: words are kept whole, each line at most this wide
// (a word wider than that gets a line of its own).
const int kMessageLineWidth = 480;   // px
const int kMessageMargin = 18;       // px around the text and below the button

static std::vector<std::string> wrap(const Dialog& dialog, const std::string& text)
{
    std::vector<std::string> lines;
    std::string line, word;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        word = text.substr(at, end - at);
        at = end + 1;
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(dialog, longer.c_str()) > kMessageLineWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

bool showMessage(const char* title, const char* message, SDL_Surface* icon, std::string& reason)
{
    // The window's size follows the text, so the face is loaded first.
    Dialog dialog;
    std::string fontReason;
    if (!loadGlyphFont(kGameFontFace, kQuestionFace.height, kQuestionFace.width,
                       kQuestionFace.weight, dialog.font, fontReason)) {
        reason = "no font for the text: " + fontReason;
        return false;
    }
    dialog.hasFont = true;
    dialog.lines = wrap(dialog, message);
    int lineHeight = dialog.font.ascent + dialog.font.descent + 3;
    int width = kDialogWidth;
    for (size_t i = 0; i < dialog.lines.size(); i++) {
        int w = textWidth(dialog, dialog.lines[i].c_str()) + 2 * kMessageMargin;
        if (w > width) width = w;
        dialog.baselines.push_back(kMessageMargin + dialog.font.ascent + int(i) * lineHeight);
    }
    dialog.buttonCount = 1;
    dialog.buttons[0].label = "OK";
    dialog.buttons[0].answer = DialogYes;
    dialog.buttons[0].x = (width - kDialogButtonWidth) / 2;
    dialog.buttons[0].y = kMessageMargin + int(dialog.lines.size()) * lineHeight + kMessageMargin / 2;
    int height = dialog.buttons[0].y + kDialogButtonHeight + kMessageMargin;

    SoftwareRendering software;
    DialogAnswer answer = showDialog(dialog, title, icon, width, height, [] {}, reason);
    return answer != DialogFailed || dialog.screen != nullptr;
}
