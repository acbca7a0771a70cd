#include "app/screens.h"

#include <GL/gl.h>

#include "services/input.h"
#include "services/gl_state.h"
#include "platform/platform.h"
#include "game/controller.h"
#include "game/game_draw.h"
#include "menu/menu_draw.h"
#include "menu/stages.h"

float titleFadeValue(int screenTime)
{
    if (screenTime > kTitleFadeMs) return 1.0f;
    return (float)screenTime / kTitleFadeMs;
}

// Falls along a parabola that reaches 0 at 300 ms and goes on below zero
// until the screen ends at 500 ms; the menu picture gets it unclamped.
float exitFadeValue(int screenTime)
{
    if (screenTime > kExitFadeMs) return 0.0f;
    float t = (float)screenTime / 300.0f;
    return 1.0f - t * t;
}

static void updateMenuScreen(int deltaMs)
{
    // Escape first, so that Escape held with Space or Enter starts a game.
    if (gKeyEscape) requestScreenMode(Exiting);
    if (gKeySpace || gKeyEnter) {
        requestScreenMode(Game);
        gKeySpace = false;
        gKeyEnter = false;
    }
    updateMenu(deltaMs);
    updateMenuPointer((int)gMouseX, (int)gMouseY);
}

void updateScreen(int deltaMs)
{
    switch (gScreenMode) {
    case Title:
        gScreenTime += deltaMs;
        if (gScreenTime > kTitleFadeMs) requestScreenMode(Menu);
        break;
    case Menu:
        updateMenuScreen(deltaMs);
        break;
    case Game:
        updateGame(deltaMs);
        break;
    case Exiting:
        gScreenTime += deltaMs;
        if (gScreenTime > kExitFadeMs) gQuit = true;
        break;
    }
}

static void fillScreenGrey(float a)
{
    glColor4f(a, a, a, 1.0f);
    drawScreenQuad();
}

void drawScreenPicture()
{
    setLineWidth(3.0f);
    clearFrame();
    glDisable(GL_TEXTURE_2D);

    float a;
    switch (gScreenMode) {
    case Title:
        a = titleFadeValue(gScreenTime);
        fillScreenGrey(a);
        drawMenu(a);
        break;
    case Menu:
        drawMenu(1.0f);
        break;
    case Game:
        drawGame();
        break;
    case Exiting:
        a = exitFadeValue(gScreenTime);
        fillScreenGrey(a);
        drawMenu(a);
        break;
    }
}

void presentScreen()
{
    finishFrame();
    swapWindowBuffers();
}

void drawScreen()
{
    drawScreenPicture();
    presentScreen();
}

// A finger picks on the menu as the pointer does, and in a level presses
// what the level's keys do; the title and the fade out take nothing.
static TouchMeaning touchMeaningOf(ScreenMode mode)
{
    switch (mode) {
    case Menu: return TouchPoints;
    case Game: return TouchHoldsSpace;
    default: return TouchDoesNothing;
    }
}

void showCurrentScreen()
{
    setTouchMeaning(touchMeaningOf(gScreenMode));
}

// The switch happens even when the requested screen is the current one;
// every entry to the game builds a new level.
void applyPendingScreenMode()
{
    if (gPendingScreenMode == -1) return;
    gScreenMode = (ScreenMode)gPendingScreenMode;
    if (gScreenMode == Game) resetGame(NewLevel);
    gPendingScreenMode = -1;
    gScreenTime = 0;
    showCurrentScreen();
}
