#pragma once

#include <vector>

// Every picture the game can show, each set up from a fixed state so that
// it is drawn the same in any run: the title and exit fades (the exit's
// below zero too), the menu, and the game's phases with their sparks, jump,
// bounce and done message. The picture check and the frame benchmark draw
// them in the game's window.
class Scene {
public:
    const char* name;
    void (*setUp)();
};

const std::vector<Scene>& allScenes();

// The frame clock moves on by the floor, as in the game, with nobody asleep.
void advanceClock();
