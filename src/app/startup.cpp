#include "app/startup.h"

#include "app/frame.h"
#include "app/screens.h"
#include "game/controller.h"
#include "geom/view.h"
#include "menu/stages.h"
#include "services/input.h"
#include "services/sound.h"
#include "services/text.h"
#include "services/clock.h"
#include "services/gl_state.h"
#include "platform/platform.h"

int gScreenWidth = kScreenWidth;
int gScreenHeight = kScreenHeight;

static void setScreenSize()
{
    gScreenWidth = kScreenWidth;
    gScreenHeight = kScreenHeight;
}

static void createSoundBank()
{
    gSoundBank = new SoundBank;
    gSoundBank->load();
}

static void destroySoundBank()
{
    delete gSoundBank;
    gSoundBank = nullptr;
}

// The software renderer builds its state for each kind of drawing the first
// time it meets it, which costs as much as ten frames. Timed, that first
// frame would carry the fade a fifth of the way at once: the Title's own
// first picture, black, is drawn and shown once before the clock starts.
static void warmUpRenderer()
{
    drawScreen();
}

static void resetScreenState()
{
    gScreenMode = Title;
    gPendingScreenMode = -1;
    clearInputFlags();
    gQuit = false;
    showCurrentScreen();
}

void startUp(bool fullScreen)
{
    setScreenSize();
    initSdl(kWindowCaption, gScreenWidth, gScreenHeight, 32, fullScreen);
    passOverKeysHeldNow();
    initGlState(gScreenWidth, gScreenHeight);
    createSoundBank();
    createFonts();
    initStages();
    createWorld();
    resetScreenState();
    beginOverlay2D((float)kScreenWidth, (float)kScreenHeight);
    warmUpRenderer();
    resetFrameClock();
}

void shutDown()
{
    destroyWorld();
    endOverlay2D();
    destroySoundBank();
    stopKeepingFullScreen();
    quitSdl();
}

// One frame of the player's game; after the last one, the game comes down.
static bool playFrame()
{
    runFrame();
    if (!gQuit) return true;
    shutDown();
    return false;
}

void playGame(bool fullScreen)
{
    startUp(fullScreen);
    runEveryFrame(frameDueWithoutSleeping, playFrame);
}
