#pragma once

#include <map>
#include <string>

#include "snapshot.h"

// The game's fixed scenes (scenes/scenes.h) as the picture check draws them
// in the game's own window on the test's display, with the game's texts or
// without them, in a window of 800 x 600 or full screen, where the whole
// screen is read back from the X server as the player sees it.
enum class Texts { Drawn, LeftOut };

using ScenePictures = std::map<std::string, Snapshot>;

// Draws every scene into folder (made if missing) and reads the pictures
// back, by scene name. False, with the reason, when the check did not run
// or a picture is missing.
bool drawScenes(const std::string& folder, Texts texts, bool fullScreen, ScenePictures& out,
                std::string& reason);

// The kept reference pictures, as `make reference-pictures` wrote them:
// the scenes as drawn, and in textless/ without their texts.
bool readReferencePictures(const std::string& folder, Texts texts, ScenePictures& out,
                           std::string& reason);

// A folder of the test's own for its pictures, beside the program.
std::string picturesFolderOf(const std::string& what);
