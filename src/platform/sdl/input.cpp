#include "platform/platform.h"

#include <SDL.h>

// A picture drawn at the screen's size gets the pointer in the window's
// pixels; the game reads it in the picture's, as the compatibility layer's
// copy would have given it: scaled back and held inside the picture.
static Uint16 toPicture(int windowPixel, int pictureStart, float scale, int pictureSize)
{
    int p = (int)((float)(windowPixel - pictureStart) / scale);
    if (p < 0) p = 0;
    if (p > pictureSize - 1) p = pictureSize - 1;
    return (Uint16)p;
}

static void mapToPicture(Uint16& x, Uint16& y)
{
    const PicturePlace& p = picturePlace();
    if (p.fillsFrame() && p.scale == 1.0f) return;
    int top = p.frameHeight - p.y - p.height;
    x = toPicture(x, p.x, p.scale, 800);
    y = toPicture(y, top, p.scale, 600);
}

bool nextInputEvent(SDL_Event& event)
{
    if (SDL_PollEvent(&event) == 0) return false;
    if (event.type == SDL_MOUSEMOTION) mapToPicture(event.motion.x, event.motion.y);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        mapToPicture(event.button.x, event.button.y);
    return true;
}
