#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/gl_attributes.h"

// The least an SDL 1.2 OpenGL program can do per frame: drain the events,
// clear an 800 x 600 window to opaque white and swap, with the game's 6 ms
// frame floor, until the window system asks it to quit. It asks for the
// game's window through the game's own list of GL attributes and leaves
// every renderer setting at its default, as an ordinary program does: the
// yardstick for the game's start-up time, memory and paced CPU. With
// --full-screen it asks for its 800 x 600 mode full screen, as an ordinary
// program does, and SDL's compatibility layer scales the picture to the
// screen under a window manager that makes the window full screen (on a bare
// X server the window stays 800 x 600 in the middle of the screen).
//
// Usage: bare_loop [--full-screen]

static bool drainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
    }
    return false;
}

static void openBareWindow(bool fullScreen)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    setWindowGlAttributes();
    SDL_WM_SetCaption("bare loop", "bare loop");
    setWindowSwapControl();
    if (!SDL_SetVideoMode(800, 600, 0, SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0))) {
        printf("Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    glViewport(0, 0, 800, 600);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

int main(int argc, char** argv)
{
    openBareWindow(argc > 1 && strcmp(argv[1], "--full-screen") == 0);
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
