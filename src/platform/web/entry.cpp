#include "platform/platform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl.h"
#include "platform/web/page.h"
#include "services/clock.h"

// The browser's start: the page asks the start-up question; its answer
// starts the game, whose frames then run from the browser's animation
// frames: one frame of the game per animation frame, as long as the
// game's 6 ms floor has passed since the last one. When the exit fade
// ends the loop stops, the page shows #ended and
// document.documentElement.dataset.ended is "1";
// window.glidonautFirstFrameMs is performance.now() when the first frame
// has been drawn.

void startPlatform()
{
}

static void (*gPlay)(bool fullScreen) = nullptr;

void askFullScreen(void (*play)(bool fullScreen))
{
    gPlay = play;
    webPageAsk();
}

extern "C" EMSCRIPTEN_KEEPALIVE void webQuestionAnswered(int fullScreen)
{
    if (gPlay) gPlay(fullScreen != 0);
}

// A tab hidden for a minute gets no animation frames and would come back
// with a minute's delta. The clock forgets the time away beyond one long
// frame, the longest at which the game's rules are sure to hold.
const uint32_t kLongestFrameMs = 33;

static bool (*gFrame)() = nullptr;

// The floor is kept by waiting for a later animation frame, since the
// browser's thread must not sleep: a frame is run only once the floor has
// passed, so the frame's own pacing never has to wait.
static EM_BOOL animationFrame(double, void*)
{
    uint32_t elapsed = SDL_GetTicks() - gLastTicks;
    if (elapsed < (uint32_t)kFrameFloorMs) return EM_TRUE;
    if (elapsed > kLongestFrameMs) gLastTicks = SDL_GetTicks() - kLongestFrameMs;
    bool more = gFrame();
    webPageFirstFrame();
    if (more) return EM_TRUE;
    webPageEnd();
    return EM_FALSE;
}

// Without WebGL the page has said why the game cannot start, and no frame
// is run.
void runEveryFrame(bool (*frame)())
{
    gFrame = frame;
    if (webGlReady()) emscripten_request_animation_frame_loop(animationFrame, nullptr);
}
