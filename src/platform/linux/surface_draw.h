#pragma once

#include <SDL.h>

#include "platform/glyphs.h"

// Drawing on an SDL surface in memory, for the start-up windows that open
// before the game's OpenGL window: filled and framed rectangles, and text
// in one of the game's glyph fonts, its smooth edges kept.
void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b);
void frameRect(SDL_Surface* s, int x, int y, int w, int h, int thick, Uint8 r, Uint8 g, Uint8 b);
// The text in black from the left end of its baseline at (x, baseline).
void drawSurfaceText(SDL_Surface* s, const GlyphFont& font, const char* text, int x, int baseline);
