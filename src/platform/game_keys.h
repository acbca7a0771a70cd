#pragma once

#include <SDL.h>

// The seven keys the game reads, by SDL's key symbols, which every
// platform hands its key events over as. This is the one list of them:
// the input state (services/input.cpp) finds a key's flag from its
// symbol, and each platform maps the symbols to its own key codes (X11's
// key symbols for the keys held now, Windows' virtual keys, the names the
// page's script catches, which page.cpp hands it in this order).
const int kGameKeyCount = 7;
const SDLKey kGameKeys[kGameKeyCount] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_r,
                                         SDLK_UP,     SDLK_RIGHT,  SDLK_LEFT};
