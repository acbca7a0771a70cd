#include "platform/glyph_bytes.h"
#include "platform/glyph_file.h"
#include "platform/glyphs.h"
#include "platform/platform.h"

#include <SDL_opengl.h>
#include <vector>

// Reading a font from the bytes in memory takes well under a millisecond,
// so each caller reads its own when it needs it.
bool gameGlyphFont(FaceRequest request, GlyphFont& out, std::string& reason)
{
    return readGlyphBytes(kGlyphFileBytes, kGlyphFileSize, "the game's glyph file", request, out,
                          reason);
}

// Bits for glBitmap, most significant first, rows from the bottom up, each
// row rowBytes long; a pixel is inked where the glyph covers half of it or
// more. One byte more, so that an empty glyph still has data.
static std::vector<GLubyte> glyphBits(const GlyphBitmap& glyph, int rowBytes)
{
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
// moves the raster position on by the advance.
static void compileGlyphs(const GlyphFont& font, unsigned int base)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < kGlyphCount; i++) {
        const GlyphBitmap& glyph = font.glyphs[i];
        std::vector<GLubyte> bits = glyphBits(glyph, (glyph.width + 7) / 8);
        glNewList(base + i, GL_COMPILE);
        glBitmap(glyph.width, glyph.rows, (GLfloat)-glyph.left, (GLfloat)(glyph.rows - glyph.top),
                 (GLfloat)glyph.advance, 0.0f, bits.data());
        glEndList();
    }
    glPopClientAttrib();
}

// Linux and the browser draw the glyphs the build rendered.
bool makeFontGlyphs(FaceRequest request, unsigned int base, GlyphFont& out, std::string& reason)
{
    if (!gameGlyphFont(request, out, reason)) return false;
    compileGlyphs(out, base);
    return true;
}
