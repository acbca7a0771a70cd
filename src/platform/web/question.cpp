#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// The texts of the page's start-up question, drawn with the glyphs the
// desktop's question draws them with: one coverage byte per pixel, rows
// from the top, the whole cell of the font high with the baseline at its
// ascent, each glyph at the pen and the pen moved on by its advance.
class QuestionText {
public:
    bool tried = false;
    bool loaded = false;
    GlyphFont font;
    std::vector<unsigned char> coverage;
    int size[3] = {0, 0, 0};   // width, height, ascent
};

static QuestionText gQuestion;

// Null when the glyphs are missing; the page then keeps its own text.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* webQuestionText(const char* text)
{
    QuestionText& q = gQuestion;
    if (!q.tried) {
        q.tried = true;
        std::string reason;
        q.loaded = gameGlyphFont(kQuestionFace, q.font, reason);
        if (!q.loaded) printf("  Failed to load the question's font: %s\n", reason.c_str());
    }
    if (!q.loaded) return nullptr;

    int width = glyphAdvance(q.font.glyphs, text);
    int height = q.font.ascent + q.font.descent;
    q.size[0] = width;
    q.size[1] = height;
    q.size[2] = q.font.ascent;
    q.coverage.assign((size_t)(width > 0 ? width : 1) * (height > 0 ? height : 1), 0);
    layOutGlyphs(q.font.glyphs, text, [&](const GlyphBitmap& g, int pen) {
        for (int row = 0; row < g.rows; row++) {
            int y = q.font.ascent - g.top + row;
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

// The width, height and ascent of the last text drawn.
extern "C" EMSCRIPTEN_KEEPALIVE const int* webQuestionTextSize()
{
    return gQuestion.size;
}
