#include "platform/linux/dialog_window.h"

#include <cctype>
#include <cstdlib>

#include "platform/linux/display_check.h"
#include "platform/linux/stop_signals.h"
#include "platform/linux/surface_draw.h"
#include "platform/linux/x11_errors.h"
#include "platform/linux/x11_monitors.h"
#include "platform/linux/x11_window.h"

int dialogTextWidth(const Dialog& dialog, const char* text)
{
    return glyphAdvance(dialog.font.glyphs, text);
}

static void drawText(Dialog& dialog, const char* text, int x, int baseline)
{
    if (dialog.hasFont) drawSurfaceText(dialog.screen, dialog.font, text, x, baseline);
}

// The focused button, the one Return and Space press, is framed in blue;
// a button the mouse holds down is drawn darker.
static void drawButton(Dialog& dialog, int index)
{
    const DialogButton& button = dialog.buttons[index];
    SDL_Surface* s = dialog.screen;
    Uint8 face = dialog.pressed == index ? 190 : 225;
    fillRect(s, button.x, button.y, button.w, button.h, face, face, face);
    if (index == dialog.focused)
        frameRect(s, button.x, button.y, button.w, button.h, 2, 0, 90, 200);
    else
        frameRect(s, button.x, button.y, button.w, button.h, 1, 120, 120, 120);
    int baseline = button.y + (button.h + dialog.font.ascent - dialog.font.descent) / 2;
    drawText(dialog, button.label, button.x + (button.w - dialogTextWidth(dialog, button.label)) / 2,
             baseline);
}

static void drawDialog(Dialog& dialog)
{
    SDL_Surface* s = dialog.screen;
    fillRect(s, 0, 0, s->w, s->h, 236, 236, 236);
    for (size_t i = 0; i < dialog.lines.size(); i++) {
        const char* line = dialog.lines[i].c_str();
        drawText(dialog, line, (s->w - dialogTextWidth(dialog, line)) / 2, dialog.baselines[i]);
    }
    for (int i = 0; i < dialog.buttonCount; i++) drawButton(dialog, i);
    SDL_UpdateRect(s, 0, 0, 0, 0);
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


// The keys of a desktop's message box: Tab and Shift+Tab, Left and Right
// move the focus between the buttons, Return and Space answer with the
// focused one, the buttons' first letters answer with theirs, and Escape
// answers No (or closes a message).
static bool handleKey(Dialog& dialog, const SDL_keysym& key, DialogAnswer& answer)
{
    int last = dialog.buttonCount - 1;
    int focused = dialog.focused;
    switch (key.sym) {
    case SDLK_TAB: focused = (key.mod & KMOD_SHIFT) ? (focused + last) % (last + 1)
                                                    : (focused + 1) % (last + 1);
        break;
    case SDLK_LEFT: focused = focused > 0 ? focused - 1 : 0; break;
    case SDLK_RIGHT: focused = focused < last ? focused + 1 : last; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: answer = dialog.buttons[dialog.focused].answer; return true;
    case SDLK_ESCAPE: answer = DialogNo; return true;
    default:
        for (int i = 0; i <= last; i++) {
            const char* label = dialog.buttons[i].label;
            if (label[0] && (int)key.sym == tolower((unsigned char)label[0])) {
                answer = dialog.buttons[i].answer;
                return true;
            }
        }
        return false;
    }
    if (focused != dialog.focused) {
        dialog.focused = focused;
        drawDialog(dialog);
    }
    return false;
}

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
            if (handleKey(dialog, event.key.keysym, answer)) return answer;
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

// A question asked on a video driver that shows nothing would wait for an
// answer nobody can give.
static bool showsWindows(std::string& reason)
{
    std::string why = whyNothingShows();
    if (why.empty()) return true;
    reason = "no display to ask on: " + why;
    return false;
}


DialogAnswer showDialog(Dialog& dialog, const char* title, SDL_Surface* icon, int width,
                        int height, const std::function<void()>& layOutDialog,
                        std::string& reason)
{
    StopSignals stop;
    // A display that goes away while the window is up ends the game with
    // its own word on it, as it does once the game has started.
    endOnLostDisplay();
    pointSdlAtChosenMonitor();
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
        takeX11Focus();
        centreX11Window();
        answer = waitForAnswer(dialog, stop, reason);
    }

    if (!videoWasOn) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    return stop.caught() ? DialogStopped : answer;
}

SoftwareRendering::SoftwareRendering()
{
    for (Choice& c : choices) {
        c.ours = getenv(c.name) == nullptr;
        if (c.ours) setenv(c.name, c.value, 1);
    }
}

SoftwareRendering::~SoftwareRendering()
{
    for (Choice& c : choices)
        if (c.ours) unsetenv(c.name);
}
