#include "platform/platform.h"

#include "platform/glibc_random.h"

// The browser's C library and Windows' have sequences of their own: the
// game draws from the GNU C library's instead, so that every stage has the
// same triangles as on Linux and the sparks fly the same way.
static GlibcRandom gRandom;

void seedRandom(unsigned seed)
{
    gRandom = GlibcRandom(seed);
}

int nextRandom()
{
    return gRandom.next();
}
