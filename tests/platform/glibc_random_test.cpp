#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/glibc_random.h"

namespace {

// The browser's srand and rand are this sequence; on the desktop it must
// be the C library's own, draw for draw, for the seeds the game uses (the
// stage seeds, the clock's) and the edge ones (0 counts as 1).
TEST(GlibcRandomTest, IsTheCLibrarySequence)
{
    const unsigned seeds[] = {0u, 1u, 44u, 53u, 1735084800u, 4294967295u};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        srand(seed);
        GlibcRandom random(seed);
        for (int i = 0; i < 20000; i++) {
            ASSERT_EQ(random.next(), rand()) << "draw " << i;
        }
    }
}

TEST(GlibcRandomTest, UnseededIsSeedOne)
{
    GlibcRandom unseeded, one(1);
    for (int i = 0; i < 1000; i++) ASSERT_EQ(unseeded.next(), one.next());
}

}  // namespace
