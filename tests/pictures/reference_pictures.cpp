// Draws the reference pictures anew: every fixed scene in the game's
// window on a private display, with its texts and without them, written as
// PNGs into the folder given (tests/reference, through `make
// reference-pictures`). The pictures it writes are reviewed like code
// before they are committed: a changed picture is a changed look of the
// game.
//
// Usage: reference_pictures FOLDER
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "scene_pictures.h"
#include "xvfb.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: reference_pictures FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    XvfbDisplay xvfb;
    if (!xvfb.start()) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string folder = argv[1], drawn = picturesFolderOf("reference");
    fs::create_directories(folder + "/textless");
    for (Texts texts : {Texts::Drawn, Texts::LeftOut}) {
        bool withTexts = texts == Texts::Drawn;
        ScenePictures pictures;
        std::string reason;
        if (!drawScenes(drawn + (withTexts ? "/drawn" : "/textless"), texts, false, pictures, reason)) {
            fprintf(stderr, "reference_pictures: %s\n", reason.c_str());
            return 1;
        }
        for (const auto& [name, picture] : pictures) {
            std::string path = folder + (withTexts ? "/" : "/textless/") + name + ".png";
            if (!picture.writePng(path)) {
                fprintf(stderr, "reference_pictures: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    printf("The reference pictures are in %s: review them before committing.\n", folder.c_str());
    return 0;
}
