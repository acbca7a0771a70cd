#pragma once

// The ten stages of the menu with their best results for this run, the
// selection by keys and pointer, and the request for a random level.
const int kStageCount = 10;

class StageRecord {
public:
    int x = 0;               // pointer square, screen px
    int y = 0;
    int w = 100;
    int h = 100;
    int triangleCount;
    int bestCollected;
    int highlightTimer;      // ms of the hover highlight, -1 at start
};

extern StageRecord gStages[kStageCount];
extern int gSelectedStage;
extern int gStageFlashTimer;
extern bool gRandomLevelRequested;
// True while the level in play was generated at random; such a level
// belongs to no stage, so its result is recorded nowhere.
extern bool gPlayingRandomLevel;

void initStages();
void updateMenu(int dt);
void updateMenuPointer(int pointerX, int pointerY);
void recordStageScore();
void leaveToMenu();
