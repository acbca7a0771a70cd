// The renderer settings the game asks for before its window opens, as the
// README gives them: one rasteriser thread where the variable is unset,
// the player's value (even an empty one) where it is set, and the picture
// copy of SDL's compatibility layer dropped only for a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/renderer_setup.h"

namespace {

const char* const kThreads = "LP_NUM_THREADS";
const char* const kScaling = "SDL12COMPAT_OPENGL_SCALING";

// nullptr: the variable is not set.
struct SetupCase {
    const char* name;
    bool fullScreen;
    const char* threadsBefore;
    const char* scalingBefore;
    bool threadsChosen;          // the game's one thread expected
    const char* threadsAfter;    // else this value
    const char* scalingAfter;
};

const SetupCase kCases[] = {
    {"window, nothing set", false, nullptr, nullptr, true, nullptr, "0"},
    {"full screen, nothing set", true, nullptr, nullptr, true, nullptr, nullptr},
    {"the player's thread count", false, "7", nullptr, false, "7", "0"},
    {"an empty thread count", false, "", nullptr, false, "", "0"},
    {"the player's scaling in a window", false, nullptr, "1", true, nullptr, "1"},
    {"the player's scaling, full screen", true, "3", "0", false, "3", "0"},
};

void put(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

}  // namespace

TEST(RendererSetup, SetsOnlyWhatThePlayerLeftUnset)
{
    for (const SetupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        put(kThreads, c.threadsBefore);
        put(kScaling, c.scalingBefore);
        suitRendererToWindow(c.fullScreen);

        const char* threads = getenv(kThreads);
        ASSERT_NE(threads, nullptr);
        if (c.threadsChosen)
            EXPECT_STREQ(threads, "1");
        else
            EXPECT_STREQ(threads, c.threadsAfter);
        const char* scaling = getenv(kScaling);
        if (c.scalingAfter)
            EXPECT_STREQ(scaling, c.scalingAfter);
        else
            EXPECT_EQ(scaling, nullptr);
    }
    unsetenv(kThreads);
    unsetenv(kScaling);
}
