#pragma once

// The input state the game reads: held flags set on press and cleared on
// release, and the last known pointer position. The reader that acts on a
// press clears the flag itself, so one press acts once.
union SDL_Event;

extern bool gKeyEnter;
extern bool gKeyEscape;
extern bool gKeySpace;
extern bool gKeyR;
extern bool gKeyUp;
extern bool gKeyLeft;
extern bool gKeyRight;
extern bool gMouseLeft;
extern bool gMouseRight;
extern float gMouseX;
extern float gMouseY;

// Drains the event queue into the state. True when a quit event was taken;
// the events queued behind it are left alone.
bool pollInput();

// One event into the state; true for a quit event.
bool handleInputEvent(const SDL_Event& event);

// All flags clear (the pointer position is kept).
void clearInputFlags();

// A key that is already down when the game window opens (held through the
// full-screen question, say) was not pressed for the game, yet SDL reports
// it as pressed once the window has the keyboard focus. Called as the
// window opens, this makes the keys held at that moment do nothing until
// the player has let them go; the next press acts as any other.
void passOverKeysHeldNow();
