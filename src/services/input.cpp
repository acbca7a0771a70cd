#include "services/input.h"

#include <SDL.h>

#include "platform/game_keys.h"
#include "platform/platform.h"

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
const int kKeyCount = kGameKeyCount;

static bool* keyFlag(int sym)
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

// Keys that have been down since before the game window opened, not yet
// let go.
static bool gHeldFromBefore[kKeyCount];

static int keyIndex(int sym)
{
    for (int i = 0; i < kKeyCount; i++)
        if (kGameKeys[i] == sym) return i;
    return -1;
}

// The game's keys as the platform's keysHeldNow takes them.
class KeySyms {
public:
    int sym[kKeyCount];

    KeySyms()
    {
        for (int i = 0; i < kKeyCount; i++) sym[i] = kGameKeys[i];
    }
};

static const KeySyms kKeySyms;

static bool* buttonFlag(Uint8 button)
{
    if (button == 1) return &gMouseLeft;
    if (button == 3) return &gMouseRight;
    return nullptr;
}

bool handleInputEvent(const SDL_Event& event)
{
    bool* flag;
    int key;
    switch (event.type) {
    case SDL_KEYDOWN:
        key = keyIndex(event.key.keysym.sym);
        flag = keyFlag(event.key.keysym.sym);
        if (key >= 0 && flag && !gHeldFromBefore[key]) *flag = true;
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

// SDL's word that such a key is up cannot be taken: losing the keyboard
// focus, SDL reports every key it knew as let go, and getting it back, as
// pressed again. The display itself tells when the player let go.
static void forgetKeysLetGo()
{
    bool any = false;
    for (bool held : gHeldFromBefore) any = any || held;
    if (!any) return;
    bool down[kKeyCount];
    if (!keysHeldNow(kKeySyms.sym, kKeyCount, down)) {
        for (bool& held : gHeldFromBefore) held = false;
        return;
    }
    for (int i = 0; i < kKeyCount; i++) gHeldFromBefore[i] = gHeldFromBefore[i] && down[i];
}

void passOverKeysHeldNow()
{
    if (!keysHeldNow(kKeySyms.sym, kKeyCount, gHeldFromBefore))
        for (bool& held : gHeldFromBefore) held = false;
}

bool pollInput()
{
    forgetKeysLetGo();
    SDL_Event event;
    while (nextInputEvent(event)) {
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
