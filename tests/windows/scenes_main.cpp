#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/screens.h"
#include "app/startup.h"
#include "services/screen_mode.h"
#include "platform/platform.h"
#include "scenes.h"

// The Wine tests' view into the Windows game, built for Linux too so that
// both builds are looked at by the same program: the fixed scenes of the
// benchmarks drawn in the game's own window, each written out as NAME.ppm,
// the picture the player would see; and the game's frames timed from one
// scene on, as its loop runs them.
//
// Usage: glidonaut_scenes pictures FOLDER
//        glidonaut_scenes frames SCENE SECONDS [full-screen]
//   frames prints one line: the frames run, their mean and 99th
//   percentile in milliseconds from one frame's start to the next. On
//   Windows what it prints goes to stdout.txt beside it.

static bool savePicture(const std::string& path)
{
    glFinish();
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    fprintf(out, "P6\n800 600\n255\n");
    for (int row = 599; row >= 0; row--) fwrite(&pixels[(size_t)row * 800 * 3], 1, 800 * 3, out);
    return fclose(out) == 0;
}

static int drawPictures(const char* folder)
{
    startUp(false);
    int saved = 0;
    for (const Scene& scene : allScenes()) {
        scene.setUp();
        drawScreenPicture();
        bool ok = savePicture(std::string(folder) + "/" + scene.name + ".ppm");
        presentScreen();
        printf("%-18s %s\n", scene.name, ok ? "saved" : "not written");
        saved += ok;
    }
    shutDown();
    return saved == (int)allScenes().size() ? 0 : 1;
}

static const Scene* sceneNamed(const char* name)
{
    for (const Scene& s : allScenes())
        if (strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// The player's own frame, paced to the floor and drawn unless minimised;
// closing the window ends the run.
static int timeFrames(const char* name, double seconds, bool fullScreen)
{
    const Scene* scene = sceneNamed(name);
    if (!scene) {
        fprintf(stderr, "no scene %s\n", name);
        return 2;
    }
    startUp(fullScreen);
    scene->setUp();
    using Clock = std::chrono::steady_clock;
    std::vector<double> gaps;
    Clock::time_point start = Clock::now(), last = start;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds && !gQuit) {
        runFrame();
        Clock::time_point now = Clock::now();
        gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    shutDown();
    if (gaps.empty()) return 1;
    double sum = 0;
    for (double g : gaps) sum += g;
    std::sort(gaps.begin(), gaps.end());
    printf("frames %zu mean %.3f p99 %.3f\n", gaps.size(), sum / gaps.size(),
           gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)]);
    return 0;
}

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && strcmp(argv[1], "pictures") == 0) return drawPictures(argv[2]);
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "frames") == 0)
        return timeFrames(argv[2], atof(argv[3]), argc == 5 && strcmp(argv[4], "full-screen") == 0);
    fprintf(stderr, "usage: glidonaut_scenes pictures FOLDER | frames SCENE SECONDS [full-screen]\n");
    return 2;
}
