// The renderer settings the game asks for before its window opens: two
// rasteriser threads for the game's own 800 x 600 where the variable is
// unset, more for a larger framebuffer (full screen), the player's value
// (even an empty one) where it is set. The picture copy of SDL's
// compatibility layer is dropped in a window and full screen alike.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/linux/renderer_setup.h"

namespace {

const char* const kThreads = "LP_NUM_THREADS";
const char* const kScaling = "SDL12COMPAT_OPENGL_SCALING";

// nullptr: the variable is not set.
struct SetupCase {
    const char* name;
    int frameWidth;              // the framebuffer the game draws into:
    int frameHeight;             // the screen's in full screen without the copy
    const char* threadsBefore;
    const char* scalingBefore;
    bool threadsChosen;          // the game's own count expected
    const char* threadsAfter;    // else this value
    const char* scalingAfter;
    bool copies;                 // the compatibility layer copies the picture
};

const SetupCase kCases[] = {
    {"window, nothing set", 800, 600, nullptr, nullptr, true, nullptr, "0", false},
    {"full screen, nothing set", 1920, 1080, nullptr, nullptr, true, nullptr, "0", false},
    {"the player's thread count", 800, 600, "7", nullptr, false, "7", "0", false},
    {"an empty thread count", 800, 600, "", nullptr, false, "", "0", false},
    {"the player's scaling in a window", 800, 600, nullptr, "1", true, nullptr, "1", true},
    {"the player's scaling off, full screen", 1920, 1080, "3", "0", false, "3", "0", false},
    {"the player's scaling on, full screen", 800, 600, nullptr, "1", true, nullptr, "1", true},
};

void put(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

int cores()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace

TEST(RendererSetupTest, SetsOnlyWhatThePlayerLeftUnset)
{
    for (const SetupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        put(kThreads, c.threadsBefore);
        put(kScaling, c.scalingBefore);
        suitRendererToWindow();
        suitRendererToFrame(c.frameWidth, c.frameHeight);

        const char* threads = getenv(kThreads);
        ASSERT_NE(threads, nullptr);
        if (c.threadsChosen)
            EXPECT_EQ(std::string(threads), std::to_string(rasteriserThreadsFor(c.frameWidth, c.frameHeight)));
        else
            EXPECT_STREQ(threads, c.threadsAfter);
        const char* scaling = getenv(kScaling);
        if (c.scalingAfter)
            EXPECT_STREQ(scaling, c.scalingAfter);
        else
            EXPECT_EQ(scaling, nullptr);
        EXPECT_EQ(compatCopiesPicture(), c.copies);
    }
    unsetenv(kThreads);
    unsetenv(kScaling);
}

// Two threads for the game's own 800 x 600, one more for every half of
// that or part of it beyond, never more than the cores the test may run
// on.
TEST(RendererSetupTest, RasteriserThreadsFollowTheFramebuffersSize)
{
    const struct {
        int width, height, threads;
    } sizes[] = {{800, 600, 2}, {801, 600, 3}, {400, 600, 1}, {1280, 1024, 6}, {1920, 1080, 9}, {3840, 2160, 35}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        EXPECT_EQ(rasteriserThreadsFor(s.width, s.height), std::min(s.threads, cores()));
    }
}

// Under a limit of the address space, the threads are what the bytes left
// over the renderer's start hold, down to none (the renderer then draws on
// the game's own thread); without a limit, the size rule's count stands.
TEST(RendererSetupTest, RasteriserThreadsFitTheAddressSpaceLeft)
{
    const long long start1080 = kRendererStartBytes + kRendererBytesPerPixel * 1920 * 1080;
    const struct {
        const char* name;
        long long bytesLeft;
        int asked, threads;
    } cases[] = {
        {"no limit", -1, 9, 9},
        {"room for all", start1080 + 9 * kBytesPerRasteriserThread, 9, 9},
        {"a byte short of the ninth", start1080 + 9 * kBytesPerRasteriserThread - 1, 9, 8},
        {"room for one", start1080 + kBytesPerRasteriserThread, 9, 1},
        {"less than one", start1080 + kBytesPerRasteriserThread - 1, 9, 0},
        {"less than the start", start1080 / 2, 9, 0},
        {"nothing left", 0, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rasteriserThreadsWithin(c.bytesLeft, 1920, 1080, c.asked), c.threads);
    }
}
