#include "platform/platform.h"

#include <cstdlib>

// On the desktop the sequence is the C library's own.
void seedRandom(unsigned seed)
{
    srand(seed);
}

int nextRandom()
{
    return rand();
}
