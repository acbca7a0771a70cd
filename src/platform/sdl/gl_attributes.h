#pragma once

#include <SDL.h>

// The OpenGL window every frame of the game is drawn in: 8 bits for each
// colour and for alpha, a 16-bit depth buffer, double-buffered, in this
// order. Then, after the caption, swaps that do not wait for the vertical
// retrace. Only SDL's own declarations are needed, so that a program that
// links nothing of the game (the benchmarks' bare loop) opens the very same
// kind of window.
class GlAttribute {
public:
    SDL_GLattr attribute;
    int value;
};

const GlAttribute kWindowGlAttributes[] = {
    {SDL_GL_RED_SIZE, 8},   {SDL_GL_GREEN_SIZE, 8}, {SDL_GL_BLUE_SIZE, 8},
    {SDL_GL_ALPHA_SIZE, 8}, {SDL_GL_DEPTH_SIZE, 16}, {SDL_GL_DOUBLEBUFFER, 1},
};
const GlAttribute kWindowSwapControl = {SDL_GL_SWAP_CONTROL, 0};

inline void setWindowGlAttributes()
{
    for (const GlAttribute& a : kWindowGlAttributes) SDL_GL_SetAttribute(a.attribute, a.value);
}

inline void setWindowSwapControl()
{
    SDL_GL_SetAttribute(kWindowSwapControl.attribute, kWindowSwapControl.value);
}
