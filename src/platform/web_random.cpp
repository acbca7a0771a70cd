#include <cstdlib>

#include "platform/desktop_random.h"

// The browser's srand and rand give the desktop's sequence, so that every
// stage has the same triangles in both and the sparks fly the same way.
static DesktopRandom gRandom;

extern "C" void srand(unsigned seed)
{
    gRandom = DesktopRandom(seed);
}

extern "C" int rand(void)
{
    return gRandom.next();
}
