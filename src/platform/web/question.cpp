#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// The texts of the page's start-up question, drawn with the glyphs the
// desktop's question draws them with, at the screen's density (once, twice
// or three times their size, in the screen's own pixels; a density beyond
// those takes the nearest): one coverage
// byte per pixel, rows from the top, the whole cell of the font high with
// the baseline at its ascent, each glyph at the pen and the pen moved on
// by its advance.
class QuestionFont {
public:
    bool tried = false;
    bool loaded = false;
    GlyphFont font;
};

class QuestionText {
public:
    QuestionFont fonts[3];   // once, twice and three times the size
    std::vector<unsigned char> coverage;
    int size[4] = {0, 0, 0, 0};   // width, height, ascent, density
};

static QuestionText gQuestion;

// Null when the glyphs are missing; the page then keeps its own text.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* webQuestionText(const char* text, int density)
{
    static const FaceRequest kFaces[3] = {kQuestionFace, kQuestionFaceTwice, kQuestionFaceThrice};
    QuestionText& q = gQuestion;
    int at = density < 1 ? 0 : (density > 3 ? 2 : density - 1);
    QuestionFont& f = q.fonts[at];
    if (!f.tried) {
        f.tried = true;
        std::string reason;
        f.loaded = gameGlyphFont(kFaces[at], f.font, reason);
        if (!f.loaded) printf("  Failed to load the question's font: %s\n", reason.c_str());
    }
    if (!f.loaded) return nullptr;
    const GlyphFont& font = f.font;

    int width = glyphAdvance(font.glyphs, text);
    int height = font.ascent + font.descent;
    q.size[0] = width;
    q.size[1] = height;
    q.size[2] = font.ascent;
    q.size[3] = at + 1;
    q.coverage.assign((size_t)(width > 0 ? width : 1) * (height > 0 ? height : 1), 0);
    layOutGlyphs(font.glyphs, text, [&](const GlyphBitmap& g, int pen) {
        for (int row = 0; row < g.rows; row++) {
            int y = font.ascent - g.top + row;
            for (int column = 0; column < g.width; column++) {
                int x = pen + g.left + column;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                unsigned char& out = q.coverage[(size_t)y * width + x];
                unsigned char value = g.coverage[(size_t)row * g.width + column];
                if (value > out) out = value;
            }
        }
    });
    return q.coverage.data();
}

// The width, height and ascent of the last text drawn, and the density it
// was drawn at.
extern "C" EMSCRIPTEN_KEEPALIVE const int* webQuestionTextSize()
{
    return gQuestion.size;
}
