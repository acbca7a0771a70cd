#pragma once

// Bitmap text in two fonts built once at start-up into GL display lists,
// one list per character 32..127 (list = base + code - 32). (x, y) is the
// left end of the baseline; the text takes the current colour.
extern unsigned int gLargeFontBase;
extern unsigned int gSmallFontBase;

void createFonts();
void drawTextLarge(const char* text, int x, int y);
void drawTextSmall(const char* text, int x, int y);
int measureTextLarge(const char* text);
void drawTextLargeCentered(const char* text, int x, int y);
