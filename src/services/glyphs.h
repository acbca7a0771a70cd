#pragma once

#include <string>
#include <vector>

// Glyph bitmaps of a system font face, found by name through fontconfig
// (its best match, as a desktop's font matching would pick) and rasterised
// with FreeType. Stands in for the font services a desktop toolkit offers.
class GlyphBitmap {
public:
    int width = 0;              // pixels
    int rows = 0;
    int left = 0;               // origin to the bitmap's left edge
    int top = 0;                // baseline to the bitmap's top row (up is +)
    int advance = 0;            // pixels the pen moves on
    std::vector<unsigned char> coverage;   // rows * width, top row first, 0..255
};

class GlyphFont {
public:
    std::string file;           // the matched font file
    std::string family;         // its family name
    int ascent = 0;             // pixels above the baseline
    int descent = 0;            // pixels below it
    GlyphBitmap glyphs[96];     // characters 32..127
};

// The face the game's texts are designed in.
const char* const kGameFontFace = "Tahoma MS";

// What a font asks of the face: cell height and average character width
// in pixels, and weight.
class FaceRequest {
public:
    int height;
    int width;
    int weight;
};

// The game's two fonts and the start-up question's.
const FaceRequest kLargeFace = {24, 10, 600};
const FaceRequest kSmallFace = {12, 6, 400};
const FaceRequest kQuestionFace = {16, 7, 400};

// height is the cell height in pixels, width the average character width,
// weight on the 100..900 scale (400 normal, 600 semi-bold). False, with the
// reason, when no face can be found or loaded.
bool loadGlyphFont(const char* face, int height, int width, int weight, GlyphFont& out,
                   std::string& reason);
