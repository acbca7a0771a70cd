#include "services/input.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

bool gKeyEnter = false;
bool gKeyEscape = false;
bool gKeySpace = false;
bool gKeyR = false;
bool gKeyUp = false;
bool gKeyLeft = false;
bool gKeyRight = false;
bool gMouseLeft = false;
bool gMouseRight = false;
float gMouseX = 0.0f;
float gMouseY = 0.0f;

// Keys are told apart by key symbol, not by the character typed, so Shift
// or Caps Lock with r still counts as r.
static bool* keyFlag(SDLKey sym)
{
    switch (sym) {
    case SDLK_RETURN: return &gKeyEnter;
    case SDLK_ESCAPE: return &gKeyEscape;
    case SDLK_SPACE: return &gKeySpace;
    case SDLK_r: return &gKeyR;
    case SDLK_UP: return &gKeyUp;
    case SDLK_RIGHT: return &gKeyRight;
    case SDLK_LEFT: return &gKeyLeft;
    default: return nullptr;
    }
}

static bool* buttonFlag(Uint8 button)
{
    if (button == 1) return &gMouseLeft;
    if (button == 3) return &gMouseRight;
    return nullptr;
}

bool handleInputEvent(const SDL_Event& event)
{
    bool* flag;
    switch (event.type) {
    case SDL_KEYDOWN:
        if ((flag = keyFlag(event.key.keysym.sym))) *flag = true;
        break;
    case SDL_KEYUP:
        if ((flag = keyFlag(event.key.keysym.sym))) *flag = false;
        break;
    case SDL_MOUSEMOTION:
        gMouseX = (float)event.motion.x;
        gMouseY = (float)event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if ((flag = buttonFlag(event.button.button))) *flag = true;
        break;
    case SDL_MOUSEBUTTONUP:
        // Any button's release, the wheel's included, records where it happened.
        if ((flag = buttonFlag(event.button.button))) *flag = false;
        gMouseX = (float)event.button.x;
        gMouseY = (float)event.button.y;
        break;
    case SDL_QUIT:
        return true;
    default:
        break;
    }
    return false;
}

// In the browser the page catches the key and pointer events and hands
// them over as SDL's events.
static bool nextEvent(SDL_Event& event)
{
#ifdef __EMSCRIPTEN__
    return takePageEvent(event);
#else
    return SDL_PollEvent(&event) != 0;
#endif
}

bool pollInput()
{
    SDL_Event event;
    while (nextEvent(event)) {
        if (handleInputEvent(event)) return true;
    }
    return false;
}

void clearInputFlags()
{
    gKeyEnter = gKeyEscape = gKeySpace = gKeyR = false;
    gKeyUp = gKeyLeft = gKeyRight = false;
    gMouseLeft = gMouseRight = false;
}
