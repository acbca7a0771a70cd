#include "services/text.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/glyphs.h"

unsigned int gLargeFontBase = 0;
unsigned int gSmallFontBase = 0;

// glBitmap wants one bit per pixel, most significant bit first, rows from
// the bottom up, while the glyph comes top row first with a coverage byte
// per pixel. Half coverage or more inks the pixel.
static std::vector<GLubyte> bitmapBits(const GlyphBitmap& glyph)
{
    int rowBytes = (glyph.width + 7) / 8;
    std::vector<GLubyte> bits((size_t)rowBytes * glyph.rows + 1, 0);
    for (int row = 0; row < glyph.rows; row++) {
        GLubyte* out = &bits[(size_t)(glyph.rows - 1 - row) * rowBytes];
        for (int column = 0; column < glyph.width; column++) {
            if (glyph.coverage[(size_t)row * glyph.width + column] >= 128)
                out[column >> 3] |= (GLubyte)(0x80 >> (column & 7));
        }
    }
    return bits;
}

// One list per glyph: the bitmap hangs from the baseline by its offsets and
// moves the raster position on by the advance, which is what lets
// measureTextLarge read a text's width back.
static void compileGlyphs(const GlyphFont& font, unsigned int base)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 96; i++) {
        const GlyphBitmap& glyph = font.glyphs[i];
        std::vector<GLubyte> bits = bitmapBits(glyph);
        glNewList(base + i, GL_COMPILE);
        glBitmap(glyph.width, glyph.rows, (GLfloat)-glyph.left,
                 (GLfloat)(glyph.rows - glyph.top), (GLfloat)glyph.advance, 0.0f, bits.data());
        glEndList();
    }
    glPopClientAttrib();
}

// A font that cannot be found leaves its lists empty: the game runs on
// with invisible text.
static unsigned int createFont(int height, int width, int weight)
{
    unsigned int base = glGenLists(96);
    GlyphFont font;
    std::string reason;
    if (loadGlyphFont(kGameFontFace, height, width, weight, font, reason))
        compileGlyphs(font, base);
    else
        printf("  Failed to load font %s: %s\n", kGameFontFace, reason.c_str());
    return base;
}

void createFonts()
{
    gLargeFontBase = createFont(24, 10, 600);
    gSmallFontBase = createFont(12, 6, 400);
}

static void drawText(unsigned int base, const char* text, int x, int y)
{
    glRasterPos2i(x, y);
    glPushAttrib(GL_LIST_BIT);
    glListBase(base - 32);
    glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

void drawTextLarge(const char* text, int x, int y)
{
    drawText(gLargeFontBase, text, x, y);
}

void drawTextSmall(const char* text, int x, int y)
{
    drawText(gSmallFontBase, text, x, y);
}

// Draws the text invisibly from the left edge and reads how far the glyphs
// moved the raster position.
int measureTextLarge(const char* text)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawText(gLargeFontBase, text, 0, 0);
    GLint position[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_RASTER_POSITION, position);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return position[0];
}

void drawTextLargeCentered(const char* text, int x, int y)
{
    int width = measureTextLarge(text);
    drawTextLarge(text, x - width / 2, y);
}
