/*
 * Paints straight into a surface's memory: rectangles through SDL's fill, text by darkening pixel
 * after pixel under each glyph's coverage.
 */
#include "platform/linux/surface_draw.h"

#include <cstring>

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

void frameRect(SDL_Surface* s, int x, int y, int w, int h, int thick, Uint8 r, Uint8 g, Uint8 b)
{
    // All four bars lie inside the rectangle, so the frame adds nothing to its size.
    fillRect(s, x, y, w, thick, r, g, b);
    fillRect(s, x, y + h - thick, w, thick, r, g, b);
    fillRect(s, x, y, thick, h, r, g, b);
    fillRect(s, x + w - thick, y, thick, h, r, g, b);
}

// Darkens one pixel towards black by the glyph's coverage, whatever the
// surface's pixel format, so the text keeps its smooth edges.
static void inkPixel(SDL_Surface* s, int x, int y, int coverage)
{
    // Text that runs over an edge is clipped here, pixel by pixel; without this the writes would
    // leave the buffer.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h || coverage == 0) return;
    int bytes = s->format->BytesPerPixel;
    Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * bytes;
    Uint32 pixel = 0;
    memcpy(&pixel, p, bytes);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    // Full coverage gives black; coverage 51 keeps 204 of 255, so a channel of 200 becomes 160.
    int keep = 255 - coverage;
    pixel = SDL_MapRGB(s->format, (Uint8)(r * keep / 255), (Uint8)(g * keep / 255),
                       (Uint8)(b * keep / 255));
    memcpy(p, &pixel, bytes);
}

void drawSurfaceText(SDL_Surface* s, const GlyphFont& font, const char* text, int x, int baseline)
{
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) return;
    // A glyph's top counts upwards from the baseline while rows run down, hence the subtraction.
    layOutGlyphs(font.glyphs, text, [&](const GlyphBitmap& glyph, int pen) {
        for (int row = 0; row < glyph.rows; row++)
            for (int column = 0; column < glyph.width; column++)
                inkPixel(s, x + pen + glyph.left + column, baseline - glyph.top + row,
                         glyph.coverage[(size_t)row * glyph.width + column]);
    });
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}
