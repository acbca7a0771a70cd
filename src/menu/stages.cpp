#include "menu/stages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/input.h"
#include "services/screen_mode.h"
#include "game/triangles.h"

const int kHighlightMs = 350;
const int kFlashMs = 250;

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

    bool onButton = pointerX >= kRandomButtonLeft && pointerX <= kRandomButtonRight &&
                    pointerY >= kRandomButtonTop && pointerY <= kRandomButtonBottom;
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
