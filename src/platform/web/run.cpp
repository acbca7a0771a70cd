#include "platform/platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl.h"
#include "platform/question_box.h"
#include "platform/web/page.h"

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

// The page asks in a box of its own, laid out as the desktop's.
void askFullScreen(void (*play)(bool fullScreen))
{
    gPlay = play;
    webPageAsk(kBoxTitle, kQuestion, kYesLabel, kNoLabel, kDialogWidth, kDialogHeight,
               kDialogQuestionBaseline, kDialogButtonTop, kDialogButtonWidth, kDialogButtonHeight,
               kDialogYesLeft, kDialogNoLeft);
}

extern "C" EMSCRIPTEN_KEEPALIVE void webQuestionAnswered(int fullScreen)
{
    if (gPlay) gPlay(fullScreen != 0);
}

// The page has made the drawing's program, buffer and texture again on
// the context the browser gave back.
extern "C" EMSCRIPTEN_KEEPALIVE void webglRestored()
{
    resendWebGlState();
}

static bool (*gDue)() = nullptr;
static bool (*gFrame)() = nullptr;

// The floor is kept by waiting for a later animation frame, since the
// browser's thread must not sleep. While the browser has taken the
// picture's context away the game waits, its level and results as they
// were; the clock's rule for a long pause brings it back where it was.
static EM_BOOL animationFrame(double, void*)
{
    if (webGlLost() || !gDue()) return EM_TRUE;
    followCanvasSize();
    bool more = gFrame();
    webPageFirstFrame();
    if (more) return EM_TRUE;
    webPageEnd();
    return EM_FALSE;
}

// Without WebGL the page has said why the game cannot start, and no frame
// is run.
void runEveryFrame(bool (*due)(), bool (*frame)())
{
    gDue = due;
    gFrame = frame;
    if (webGlReady()) emscripten_request_animation_frame_loop(animationFrame, nullptr);
}
