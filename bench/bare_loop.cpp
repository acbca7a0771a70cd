#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frame_samples.h"

// The least an SDL 1.2 OpenGL program can do per frame: drain the events,
// clear an 800 x 600 window and swap. The yardstick the game's screens are
// measured against, on the same display and with the same window set-up.
//
// Usage: bare_loop FRAMES OUTPUT.tsv   measures that many frames, no sleep
//        bare_loop                     runs with the game's 6 ms frame floor
//                                      until the window system asks to quit

static bool drainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
    }
    return false;
}

static FrameSample runFrame(bool& quit)
{
    return timeFrame([&] { quit = drainEvents(); }, [] { glClear(GL_COLOR_BUFFER_BIT); },
                     [] { SDL_GL_SwapBuffers(); });
}

static void openBareWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_WM_SetCaption("bare loop", "bare loop");
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    if (!SDL_SetVideoMode(800, 600, 0, SDL_OPENGL)) {
        printf("Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    glViewport(0, 0, 800, 600);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
}

int main(int argc, char** argv)
{
    openBareWindow();
    bool quit = false;
    if (argc == 3) {
        int frames = atoi(argv[1]);
        FILE* out = fopen(argv[2], "w");
        if (!out || frames <= 0) {
            fprintf(stderr, "bare_loop: cannot write %s\n", argv[2]);
            return 2;
        }
        for (int i = 0; i < kWarmUpFrames; i++) runFrame(quit);
        std::vector<FrameSample> samples;
        samples.reserve(frames);
        for (int i = 0; i < frames && !quit; i++) samples.push_back(runFrame(quit));
        appendSamples(out, "bare", samples);
        fclose(out);
    } else {
        while (!quit) {
            runFrame(quit);
            SDL_Delay(6);
        }
    }
    SDL_Quit();
    return 0;
}
