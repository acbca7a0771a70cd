#include "menu/stages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/input.h"
#include "services/screen_mode.h"
#include "game/triangles.h"

StageRecord gStages[kStageCount];
int gSelectedStage = 0;
int gStageFlashTimer = -10;
bool gRandomLevelRequested = false;
bool gPlayingRandomLevel = false;

const int kStageSquare = 40;           // px, side of a stage's pointer square
const int kHighlightMs = 350;
const int kFlashMs = 250;
const int kLastStageTriangles = 20;    // the last stage is the long one

// The random-level button, edges included.
const int kButtonLeft = 642;
const int kButtonRight = 795;
const int kButtonTop = 575;
const int kButtonBottom = 595;

// The stages sit on an ellipse about (400, 350), starting at the left and
// going clockwise on the screen. The step is a little short of a tenth of a
// turn, so the gap between the last stage and the first is a little wider.
void initStages()
{
    gSelectedStage = 0;
    gStageFlashTimer = -10;
    for (int i = 0; i < kStageCount; i++) {
        StageRecord& s = gStages[i];
        s = StageRecord();
        double angle = (double)i * (double)0.1f * (double)6.28f - (double)3.141592f;
        s.x = (int)(std::cos(angle) * 300.0 + 400.0 - 20.0);
        s.y = (int)(std::sin(angle) * 200.0 + 350.0 - 20.0);
        s.w = kStageSquare;
        s.h = kStageSquare;
        s.triangleCount = i == kStageCount - 1 ? kLastStageTriangles : i + 1;
        s.bestCollected = 0;
        s.highlightTimer = -1;
    }
}

// A selection by key sets no timers; only the pointer flashes the stage.
void updateMenu(int dt)
{
    if (gKeyLeft) {
        gSelectedStage--;
        if (gSelectedStage < 0) gSelectedStage += kStageCount;
        gKeyLeft = false;
    }
    if (gKeyRight) {
        gKeyRight = false;
        gSelectedStage++;
    }
    if (gKeyR) {
        gRandomLevelRequested = true;
        requestScreenMode(Game);
    }
    gSelectedStage = std::abs(gSelectedStage) % kStageCount;

    for (int i = 0; i < kStageCount; i++) {
        if (i != gSelectedStage && gStages[i].highlightTimer >= 0) gStages[i].highlightTimer -= dt;
    }
    if (gStageFlashTimer >= 0) gStageFlashTimer -= dt;
}

static bool insideSquare(const StageRecord& s, int px, int py)
{
    int left = std::min(s.x, s.x + s.w);
    int right = std::max(s.x, s.x + s.w);
    int top = std::min(s.y, s.y + s.h);
    int bottom = std::max(s.y, s.y + s.h);
    return px >= left && px <= right && py >= top && py <= bottom;
}

// The mouse flags are held states: holding a button while the pointer
// moves onto a stage selects it and starts it in the same frame.
void updateMenuPointer(int pointerX, int pointerY)
{
    bool pressed = gMouseLeft || gMouseRight;
    for (int i = 0; i < kStageCount; i++) {
        if (!insideSquare(gStages[i], pointerX, pointerY)) continue;
        if (i != gSelectedStage) {
            gSelectedStage = i;
            gStages[i].highlightTimer = kHighlightMs;
            gStageFlashTimer = kFlashMs;
        }
        if (pressed) requestScreenMode(Game);
    }

    bool onButton = pointerX >= kButtonLeft && pointerX <= kButtonRight &&
                    pointerY >= kButtonTop && pointerY <= kButtonBottom;
    if (onButton && pressed) {
        gRandomLevelRequested = true;
        requestScreenMode(Game);
    }
}

// A best result never goes down. A random level belongs to no stage: its
// result would land on whichever stage the menu has selected, which may
// hold fewer triangles than were collected.
void recordStageScore()
{
    if (!gTriangles || gPlayingRandomLevel) return;
    int collected = gTriangles->total - gTriangles->remaining;
    StageRecord& s = gStages[gSelectedStage];
    if (collected > s.bestCollected) s.bestCollected = collected;
}

void leaveToMenu()
{
    recordStageScore();
    requestScreenMode(Menu);
}
