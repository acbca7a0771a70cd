#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/gl_attributes.h"

// The least an SDL 1.2 OpenGL program can do per frame: drain the events,
// clear an 800 x 600 window to opaque white and swap, with the game's 6 ms
// frame floor, until the window system asks it to quit. It asks for the
// game's window through the game's own list of GL attributes and leaves
// every renderer setting at its default, as an ordinary program does: the
// yardstick for the game's start-up time, memory and paced CPU.

static bool drainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
    }
    return false;
}

static void openBareWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    setWindowGlAttributes();
    SDL_WM_SetCaption("bare loop", "bare loop");
    setWindowSwapControl();
    if (!SDL_SetVideoMode(800, 600, 0, SDL_OPENGL)) {
        printf("Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    glViewport(0, 0, 800, 600);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

int main()
{
    openBareWindow();
    Uint32 last = SDL_GetTicks();
    while (!drainEvents()) {
        Uint32 elapsed = SDL_GetTicks() - last;
        if (elapsed < 6) SDL_Delay(6 - elapsed);
        last = SDL_GetTicks();
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    SDL_Quit();
    return 0;
}
