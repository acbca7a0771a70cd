#pragma once

#include "menu/stage_table.h"

// The menu's rules: choosing a stage by keys and pointer, asking for a
// random level, and keeping a stage's best result when a level is left.
void updateMenu(int dt);
void updateMenuPointer(int pointerX, int pointerY);
void recordStageScore();
void leaveToMenu();
