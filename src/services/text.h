#pragma once

// Bitmap text in two fonts built once at start-up. (x, y) is the left end
// of the baseline; the text takes the current colour, alpha included.
//
// Each font keeps one GL display list per character 32..127 (list = base +
// code - 32), each a glBitmap that moves the raster position on by the
// glyph's advance. A text is drawn as one glBitmap of the whole string,
// composed from the same glyph bits and kept for the next frame: the
// software renderer pays a fixed cost per bitmap, and the game draws up to
// a hundred glyphs a frame. The pixels are those of the glyphs one by one.
extern unsigned int gLargeFontBase;
extern unsigned int gSmallFontBase;

// Builds the fonts in the GL context from the platform's glyphs
// (makeFontGlyphs).
void createFonts();
void drawTextLarge(const char* text, int x, int y);
void drawTextSmall(const char* text, int x, int y);
int measureTextLarge(const char* text);
void drawTextLargeCentered(const char* text, int x, int y);

// Texts drawn through the glyphs' display lists, one list call per
// character, instead of one bitmap per string: the reference the picture
// check of the benchmarks compares the game's text against.
void drawTextThroughGlyphLists(bool on);
