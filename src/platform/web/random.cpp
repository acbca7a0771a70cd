#include "platform/platform.h"

#include "platform/web/glibc_random.h"

// The browser's C library has a sequence of its own: the game draws from
// the GNU C library's instead, so that every stage has the same triangles
// as on the desktop and the sparks fly the same way.
static GlibcRandom gRandom;

void seedRandom(unsigned seed)
{
    gRandom = GlibcRandom(seed);
}

int nextRandom()
{
    return gRandom.next();
}
