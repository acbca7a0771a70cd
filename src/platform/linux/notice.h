#pragma once

// A notice in the desktop's notification area, through notify-send where
// it is installed, for what the player must see when the game cannot show
// a window of its own. Waits a few seconds at most for notify-send to hand
// it over; false when there is no notify-send or it did not succeed.
bool notifyDesktop(const char* summary, const char* body);
