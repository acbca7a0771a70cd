#include "platform/linux/x11_errors.h"

#include <cstdio>
#include <unistd.h>

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// When the display goes away under the game, Xlib ends the process, and
// SDL's shutdown at exit would then wait forever for an answer from the
// dead display. There is nothing left to shut down: end at once.
static int lostDisplay(Display*)
{
    printf("Lost the connection to the display\n");
    fflush(stdout);
    _exit(1);
}

void endOnLostDisplay()
{
    XSetIOErrorHandler(lostDisplay);
}
