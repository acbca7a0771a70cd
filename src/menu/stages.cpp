#include "menu/stages.h"

#include <cmath>
#include <cstdlib>

#include "services/input.h"
#include "services/screen_mode.h"
// The stage's result is the number of triangles the level's set has
// collected.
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

// The mouse flags are held states: holding a button while the pointer
// moves onto a stage selects it and starts it in the same frame.
void updateMenuPointer(int pointerX, int pointerY)
{
    bool pressed = gMouseLeft || gMouseRight;
    for (int i = 0; i < kStageCount; i++) {
        const StageRecord& s = gStages[i];
        if (!spanOf(s.x, s.y, s.w, s.h).contains(pointerX, pointerY)) continue;
        if (i != gSelectedStage) {
            gSelectedStage = i;
            gStages[i].highlightTimer = kHighlightMs;
            gStageFlashTimer = kFlashMs;
        }
        if (pressed) requestScreenMode(Game);
    }

    if (kRandomButton.contains(pointerX, pointerY) && pressed) {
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
