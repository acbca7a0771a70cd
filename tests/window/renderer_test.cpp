// The renderer's rasteriser threads in the running game. Mesa's software
// renderer starts one per core unless told otherwise; the game asks for
// two in its window (one where it may run on one core only), as the
// README promises, when the player has set none, and the player's number
// stands when there is one. The renderer names its threads llvmpipe-N.
#include "fixture.h"

#include <algorithm>

namespace {

class RendererTest : public HostileWindowTest {
protected:
    // The game on its menu, in a window; the threads it runs with then.
    int threadsOnMenu(const EnvChanges& env)
    {
        launchIn(env, true);
        if (HasFatalFailure() || !answerAndReachMenu()) return -1;
        int threads = -1;
        // The count settles once the window's renderer is up, which it is
        // before the menu shows.
        pollUntil([&] { return (threads = (int)threadsNamed(game.pid, "llvmpipe-").size()) > 0; }, kSettleMs);
        return threads;
    }
};

}  // namespace

TEST_F(RendererTest, TwoRasteriserThreadsWhenThePlayerSetNone)
{
    int threads = threadsOnMenu({{"LP_NUM_THREADS", kUnset}});
    EXPECT_EQ(threads, std::min(2, coresToRunOn()));
}

TEST_F(RendererTest, ThePlayersRasteriserThreadsStand)
{
    int threads = threadsOnMenu({{"LP_NUM_THREADS", "3"}});
    EXPECT_EQ(threads, 3);
}
