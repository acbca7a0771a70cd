#pragma once

#include <string>
#include <vector>

// Glyph bitmaps of the game's fonts. The build renders them from the face
// the texts are designed in (tools/face_render.h) and compiles them into
// the game, which draws with them on Linux and in the browser; on Windows
// the system's font gives bitmaps of the same kind (makeFontGlyphs).
class GlyphBitmap {
public:
    int width = 0;              // pixels
    int rows = 0;
    int left = 0;               // origin to the bitmap's left edge
    int top = 0;                // baseline to the bitmap's top row (up is +)
    int advance = 0;            // pixels the pen moves on
    std::vector<unsigned char> coverage;   // rows * width, top row first, 0..255
};

const int kFirstGlyphCode = 32;
const int kGlyphCount = 96;   // characters 32..127

class GlyphFont {
public:
    std::string file;           // the font file the build rendered
    std::string family;         // its family name
    int ascent = 0;             // pixels above the baseline
    int descent = 0;            // pixels below it
    GlyphBitmap glyphs[kGlyphCount];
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

// The game's two fonts and the start-up question's, and the question's at
// two and three times its size, which the browser's page draws it with on
// a screen of that density.
const FaceRequest kLargeFace = {24, 10, 600};
const FaceRequest kSmallFace = {12, 6, 400};
const FaceRequest kQuestionFace = {16, 7, 400};
const FaceRequest kQuestionFaceTwice = {32, 14, 400};
const FaceRequest kQuestionFaceThrice = {48, 21, 400};

// The glyphs of one of the fonts above, from the glyph file built into the
// game. False, with the reason, for any other request.
bool gameGlyphFont(FaceRequest request, GlyphFont& out, std::string& reason);

// A text laid out glyph by glyph, the one way every text of the game is
// set: from a pen at 0, each character from 32 to 127 placed at the pen
// (place(glyph, pen)) and the pen moved on by its advance; other bytes
// are skipped. Returns the advance of the whole text. Works on any table
// of kGlyphCount glyphs that have an advance.
template <class Glyph, class Place>
int layOutGlyphs(const Glyph (&glyphs)[kGlyphCount], const char* text, Place place)
{
    int pen = 0;
    for (const char* c = text; *c; c++) {
        int code = (unsigned char)*c;
        if (code < kFirstGlyphCode || code >= kFirstGlyphCode + kGlyphCount) continue;
        const Glyph& glyph = glyphs[code - kFirstGlyphCode];
        place(glyph, pen);
        pen += glyph.advance;
    }
    return pen;
}

template <class Glyph>
int glyphAdvance(const Glyph (&glyphs)[kGlyphCount], const char* text)
{
    return layOutGlyphs(glyphs, text, [](const Glyph&, int) {});
}
