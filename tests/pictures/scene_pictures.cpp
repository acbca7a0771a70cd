/*
 * Runs the picture check as a separate program and loads the PPM files it leaves, or loads the
 * kept PNGs, into a map keyed by scene name. Both loaders walk allScenes() and stop at the first
 * unreadable picture, so true means every listed scene was read. Callers start their display
 * before drawScenes.
 */
#include "scene_pictures.h"

#include <filesystem>

#include "fixture.h"
#include "scenes.h"

namespace fs = std::filesystem;

const int kCheckMs = 300000;   // the picture check to draw every scene, on a loaded machine

bool drawScenes(const std::string& folder, Texts texts, bool fullScreen, ScenePictures& out,
                std::string& reason)
{
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::vector<std::string> argv = {texts == Texts::Drawn ? GLIDONAUT_PICTURE_CHECK
                                                          : GLIDONAUT_PICTURE_CHECK_TEXTLESS};
    if (fullScreen) argv.push_back("--full-screen");
    argv.push_back(folder);
    int status = runProgram(argv, kCheckMs);
    if (status != 0) {
        reason = argv[0] + " ended with status " + std::to_string(status);
        return false;
    }
    // Cleared only once the check has succeeded; a failed run leaves the caller's old pictures in
    // out.
    out.clear();
    for (const Scene& scene : allScenes()) {
        // The entry exists before the read, so after a failure out is partial and includes the
        // failed scene.
        Snapshot& s = out[scene.name];
        if (!s.readPpm(folder + "/" + scene.name + ".ppm")) {
            reason = std::string("no picture of ") + scene.name + " in " + folder;
            return false;
        }
    }
    return true;
}

bool readReferencePictures(const std::string& folder, Texts texts, ScenePictures& out,
                           std::string& reason)
{
    std::string from = texts == Texts::Drawn ? folder : folder + "/textless";
    out.clear();
    for (const Scene& scene : allScenes()) {
        Snapshot& s = out[scene.name];
        if (!s.readPng(from + "/" + scene.name + ".png")) {
            reason = std::string("no reference picture of ") + scene.name + " in " + from +
                     " (make reference-pictures writes them)";
            return false;
        }
    }
    return true;
}

std::string picturesFolderOf(const std::string& what)
{
    std::error_code failed;
    // The link gives the program's own path: /b/tests/prog with "reference" yields
    // /b/tests/pictures/reference. If unreadable, the working directory serves.
    fs::path program = fs::read_symlink("/proc/self/exe", failed);
    fs::path beside = failed ? fs::current_path() : program.parent_path();
    return (beside / "pictures" / what).string();
}
