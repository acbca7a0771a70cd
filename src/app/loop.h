#pragma once

#include <cstdint>

// The frame loop and the screen-mode state machine: which screen is
// current, the frame clock every animation is timed from, and the
// end-of-frame screen switch.
enum ScreenMode { Title, Menu, Game, Exiting };

class SoundBank;

extern ScreenMode gScreenMode;
extern int gPendingScreenMode;    // a ScreenMode, or -1 when nothing is requested
extern int gScreenTime;           // ms in the current screen (Title and Exiting only)
extern uint32_t gNowTicks;        // tick count at the start of this frame, ms
extern uint32_t gLastTicks;       // tick count at the start of the previous frame, ms
extern int gFrameDelta;           // ms between the two
extern bool gQuit;                // the loop ends after the current frame
extern int gScreenWidth;
extern int gScreenHeight;
extern SoundBank* gSoundBank;     // owned by the program entry

const int kFrameFloorMs = 6;      // frame starts are at least this far apart
const int kTitleFadeMs = 700;
const int kExitFadeMs = 500;

void paceFrame();
void resetFrameClock();
void updateScreen(int deltaMs);
void drawScreen();
void requestScreenMode(ScreenMode mode);
void applyPendingScreenMode();

// Fade values of the Title and Exiting screens for a given screen time.
// The exit value is deliberately not clamped at zero.
float titleFadeValue(int screenTime);
float exitFadeValue(int screenTime);
