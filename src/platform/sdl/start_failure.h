#pragma once

// A start-up failure that ends the game: the message goes to standard
// output, as every message does, and the process ends with status 1.
// Started from a desktop menu or by a double-click, nobody may read that
// output, so each desktop shows the player the message as well.
[[noreturn]] void endStartUp(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message of a failed start shown to the player in a window of the
// desktop's own (linux/ and windows/ start_failure.cpp), without its
// line end; the game's SDL is no longer needed.
void showStartFailure(const char* message);
