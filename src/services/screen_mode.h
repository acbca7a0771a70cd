#pragma once

// Which screen is current, and the request for another one that the frame
// applies at its end. The menu and the game ask for screens here; only the
// program's loop switches them, since only it knows every screen.
enum ScreenMode { Title, Menu, Game, Exiting };

extern ScreenMode gScreenMode;
extern int gPendingScreenMode;    // a ScreenMode, or -1 when nothing is requested
extern int gScreenTime;           // ms in the current screen (Title and Exiting only)
extern bool gQuit;                // the loop ends after the current frame

// A later request in the same frame replaces an earlier one.
void requestScreenMode(ScreenMode mode);
