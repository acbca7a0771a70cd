#pragma once

// A start-up failure that ends the game: the message goes to standard
// output, as every message does, and the process ends with status 1.
// Started from a desktop menu, nobody reads that output (it is not a
// terminal), so the player is shown the message as well: in a window like
// the start-up question's, or where no window can be shown, as a desktop
// notice.
[[noreturn]] void endStartUp(const char* format, ...) __attribute__((format(printf, 1, 2)));
