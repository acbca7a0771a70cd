#pragma once

#include <string>

#include "platform/question_box.h"

// A small yes/no question in a desktop window of its own, shown before the
// game window opens. Return answers Yes, Escape answers No, and both
// buttons take a click. Built on the game's own SDL video and the glyph
// renderer, so it works wherever the game window does.
// DialogStopped: the process was told to stop (SIGINT, SIGTERM) while the
// question was up.
enum DialogAnswer { DialogYes, DialogNo, DialogFailed, DialogStopped };

// The window's layout, in its own pixels, is the question box's.

struct SDL_Surface;

// Asks the question and waits for the answer, in a window that offers the
// icon given (none: SDL's own). DialogFailed when no window could be shown
// or it was closed unanswered; why goes into reason. SIGINT and SIGTERM
// are caught while it asks and give DialogStopped; afterwards they are as
// before.
DialogAnswer askYesNo(const char* title, const char* question, SDL_Surface* icon,
                      std::string& reason);

// Shows a message in a window like the question's, with one button, OK,
// until the player presses it, presses Return or Escape or closes the
// window (a stop signal ends it too). False, with the reason, when no
// window could be shown.
bool showMessage(const char* title, const char* message, SDL_Surface* icon, std::string& reason);
