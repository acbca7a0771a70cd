#pragma once

// The game screen's rules: the life of the five world objects, the phases
// of a level (introduction, building, driving) and the resets.
enum GamePhase : int { Intro = -1, Build = 0, Drive = 1 };
enum ResetKind : int { NewLevel = 0, RestartDrive = 1, RestartTrack = 2 };

const float kGlideMs = 350.0f;   // every camera glide the controller starts

extern GamePhase gPhase;

void createWorld();
void destroyWorld();
void resetGame(ResetKind kind);
void updateGame(int dt);
