#include "platform/web/page.h"

#include "platform/platform.h"

#include <SDL.h>

#include "geom/view.h"
#include "platform/game_keys.h"

extern "C" int webPageNextEvent(int* out);
extern "C" void webPageSetTouchMeaning(int meaning);

enum PageEvent { KeyDown = 1, KeyUp = 2, Motion = 3, ButtonDown = 4, ButtonUp = 5 };

// The name the page's script knows a game key by: the key's code (where
// the key sits: the keypad's Enter is not Return), or for a letter the
// letter itself, caught by what the key means rather than where it sits,
// so Shift or Caps Lock with r is still r.
static const char* pageKeyName(SDLKey key)
{
    switch (key) {
    case SDLK_RETURN: return "Enter";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_r: return "r";
    case SDLK_UP: return "ArrowUp";
    case SDLK_RIGHT: return "ArrowRight";
    case SDLK_LEFT: return "ArrowLeft";
    default: return "";
    }
}

// The page numbers the keys as the game's table orders them, from the
// names it is handed here, and places the pointer in the picture's own
// pixels; the kinds of its events and the meanings of a finger are
// numbered as here.
void listenToPage()
{
    webPageNumberEvents(KeyDown, KeyUp, Motion, ButtonDown, ButtonUp);
    webPageNumberTouchMeanings(TouchDoesNothing, TouchPoints, TouchHoldsSpace);
    std::string names;
    for (int i = 0; i < kGameKeyCount; i++) {
        if (i > 0) names += ' ';
        names += pageKeyName(kGameKeys[i]);
    }
    webPageListen(names.c_str(), kScreenWidth, kScreenHeight);
}

// A press the page made of a tap or a click (a finger, a mouse button, an
// on-screen button) that is let go before the game's next frame would
// leave nothing behind, as a key press shorter than a frame does: the
// frame sees the press and its release together. So such a release waits
// for the next drain of the events, and with it everything after it; the
// keyboard's own presses keep the rule that a press let go between two
// frames does nothing.
class HeldRelease {
public:
    int pressed[8][2];    // (event kind, key or button) handed over in this drain
    int pressedCount = 0;
    bool waiting = false;
    int event[5];
};

static HeldRelease gHeld;

static bool pressedThisDrain(int kind, int which)
{
    for (int i = 0; i < gHeld.pressedCount; i++)
        if (gHeld.pressed[i][0] == kind && gHeld.pressed[i][1] == which) return true;
    return false;
}

// The next event of this drain; false at its end, when a held release
// stays for the next one.
static bool nextPageEvent(int* e)
{
    if (gHeld.waiting) {
        gHeld.waiting = false;
        for (int i = 0; i < 5; i++) e[i] = gHeld.event[i];
    } else if (!webPageNextEvent(e)) {
        gHeld.pressedCount = 0;
        return false;
    }
    bool held = e[4] != 0;
    if (held && (e[0] == KeyUp || e[0] == ButtonUp) && pressedThisDrain(e[0] - 1, e[1])) {
        gHeld.waiting = true;
        for (int i = 0; i < 5; i++) gHeld.event[i] = e[i];
        gHeld.pressedCount = 0;
        return false;
    }
    if (held && (e[0] == KeyDown || e[0] == ButtonDown) && gHeld.pressedCount < 8) {
        gHeld.pressed[gHeld.pressedCount][0] = e[0];
        gHeld.pressed[gHeld.pressedCount][1] = e[1];
        gHeld.pressedCount++;
    }
    return true;
}

// The page catches the key, pointer and touch events and hands them over
// as SDL's events.
bool nextInputEvent(SDL_Event& event)
{
    int e[5];
    while (nextPageEvent(e)) {
        event = SDL_Event();
        switch (e[0]) {
        case KeyDown:
        case KeyUp:
            if (e[1] < 0 || e[1] >= kGameKeyCount) continue;
            event.type = e[0] == KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = kGameKeys[e[1]];
            return true;
        case Motion:
            event.type = SDL_MOUSEMOTION;
            event.motion.x = e[1];
            event.motion.y = e[2];
            return true;
        case ButtonDown:
        case ButtonUp:
            event.type = e[0] == ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = (Uint8)e[1];
            event.button.x = e[2];
            event.button.y = e[3];
            return true;
        default:
            continue;
        }
    }
    return false;
}

// The page hands over only the key events it caught itself.
bool keysHeldNow(const int* keys, int count, bool* down)
{
    (void)keys;
    (void)count;
    (void)down;
    return false;
}

void setTouchMeaning(TouchMeaning meaning)
{
    webPageSetTouchMeaning((int)meaning);
}

std::string pageParameter(const char* name)
{
    char value[256];
    if (!webPageParameter(name, value, (int)sizeof value)) return std::string();
    return value;
}
