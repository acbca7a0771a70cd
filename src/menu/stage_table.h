#pragma once

#include "geom/view.h"

// The ten stages with their best results for this run, which stage is
// selected, and whether the next level is a random one. The game reads the
// selection when it makes a level; the menu changes it.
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

// The random-level button of the menu, edges included: the area the
// pointer treats as the button and the quad drawn for it.
const ScreenRect kRandomButton = {642, 575, 795, 595};

void initStages();
