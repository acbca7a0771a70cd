#include "menu/stage_table.h"

#include <cmath>

StageRecord gStages[kStageCount];
int gSelectedStage = 0;
int gStageFlashTimer = -10;
bool gRandomLevelRequested = false;
bool gPlayingRandomLevel = false;

const int kStageSquare = 40;           // px, side of a stage's pointer square
const int kLastStageTriangles = 20;    // the last stage is the long one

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
