#include "fresh_game.h"

#include "app/screens.h"
#include "app/startup.h"
#include "game/controller.h"
#include "geom/view.h"
#include "menu/stage_table.h"
#include "services/clock.h"
#include "services/input.h"
#include "services/screen_mode.h"

void freshGame()
{
    destroyWorld();

    gNowTicks = 0;
    gLastTicks = 0;
    gFrameDelta = 0;

    clearInputFlags();
    gMouseX = 0.0f;
    gMouseY = 0.0f;

    gScreenMode = Title;
    gPendingScreenMode = -1;
    gScreenTime = 0;
    gQuit = false;
    showCurrentScreen();

    gScreenWidth = kScreenWidth;
    gScreenHeight = kScreenHeight;
    gView = ViewRect(0, 0, kScreenWidth, kScreenHeight);

    // The request is read as the world lays out its level: left over, it
    // would make the new world a random level. The layout itself says
    // whether a random level is played.
    initStages();
    gRandomLevelRequested = false;
    createWorld();
}
