#include "platform/web/page.h"

#include "platform/platform.h"

#include <SDL.h>

extern "C" int webPageNextEvent(int* out);

// The keys in the order the page numbers them.
static const SDLKey kPageKeys[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_r,
                                   SDLK_UP,     SDLK_RIGHT,  SDLK_LEFT};
const int kPageKeyCount = sizeof kPageKeys / sizeof kPageKeys[0];

enum PageEvent { KeyDown = 1, KeyUp = 2, Motion = 3, ButtonDown = 4, ButtonUp = 5 };

// The page catches the key and pointer events and hands them over as
// SDL's events.
bool nextInputEvent(SDL_Event& event)
{
    int e[4];
    while (webPageNextEvent(e)) {
        event = SDL_Event();
        switch (e[0]) {
        case KeyDown:
        case KeyUp:
            if (e[1] < 0 || e[1] >= kPageKeyCount) continue;
            event.type = e[0] == KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = kPageKeys[e[1]];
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

std::string pageParameter(const char* name)
{
    char value[256];
    if (!webPageParameter(name, value, (int)sizeof value)) return std::string();
    return value;
}
