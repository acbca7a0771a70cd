#include "services/text.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/glyphs.h"
#include "platform/platform.h"

unsigned int gLargeFontBase = 0;
unsigned int gSmallFontBase = 0;

const size_t kMostKeptTexts = 512;   // a bound on the cache, far above the game's texts

static bool gThroughGlyphLists = false;

// A glyph as glBitmap draws it: its inked pixels (half coverage or more),
// where the bitmap hangs from the pen, and how far the pen moves on.
class GlyphInk {
public:
    int width = 0;
    int rows = 0;
    int left = 0;       // pen to the bitmap's left column
    int top = 0;        // baseline to the bitmap's top row, up is +
    int advance = 0;
    std::vector<bool> ink;   // rows * width, top row first
};

// One text drawn in one glBitmap: rows of bits from the bottom up, each row
// padded to the default unpack alignment of 4 bytes, so that drawing needs
// no change of the pixel store state.
class TextBitmap {
public:
    int width = 0;
    int rows = 0;
    int left = 0;       // raster position to the bitmap's left column
    int bottom = 0;     // raster position to its bottom row, up is +
    int advance = 0;
    bool overlaps = false;   // two glyphs ink one pixel: drawn glyph by glyph
    std::vector<GLubyte> bits;
    unsigned int scaled = 0;  // the platform's own of it, for a scaled picture
};

class Font {
public:
    unsigned int base = 0;
    GlyphInk glyphs[kGlyphCount];
    std::unordered_map<std::string, TextBitmap> texts;
};

static Font gLarge;
static Font gSmall;

static GlyphInk inkOf(const GlyphBitmap& glyph)
{
    GlyphInk g;
    g.width = glyph.width;
    g.rows = glyph.rows;
    g.left = glyph.left;
    g.top = glyph.top;
    g.advance = glyph.advance;
    g.ink.resize((size_t)glyph.width * glyph.rows);
    for (size_t i = 0; i < g.ink.size(); i++) g.ink[i] = glyph.coverage[i] >= 128;
    return g;
}

class LoadedFace {
public:
    bool loaded = false;
    GlyphFont glyphs;
    std::string reason;
};

// The platform fills the font's display lists and gives the same glyphs'
// bitmaps. A font it cannot make leaves its glyphs empty: the game runs on
// with invisible text.
static unsigned int createFont(Font& font, FaceRequest request)
{
    font.base = glGenLists(kGlyphCount);
    font.texts.clear();
    LoadedFace face;
    face.loaded = makeFontGlyphs(request, font.base, face.glyphs, face.reason);
    if (face.loaded) {
        for (int i = 0; i < kGlyphCount; i++) font.glyphs[i] = inkOf(face.glyphs.glyphs[i]);
    } else {
        for (GlyphInk& glyph : font.glyphs) glyph = GlyphInk();
        printf("  Failed to load font %s: %s\n", kGameFontFace, face.reason.c_str());
    }
    return font.base;
}

void createFonts()
{
    gLargeFontBase = createFont(gLarge, kLargeFace);
    gSmallFontBase = createFont(gSmall, kSmallFace);
}

// The glyphs laid side by side from the pen at 0, as the glyph lists would
// draw them: the string's bitmap is the box around all their bitmaps.
static TextBitmap composeText(const Font& font, const char* text)
{
    TextBitmap t;
    int right = 0, top = 0;
    bool any = false;
    t.advance = layOutGlyphs(font.glyphs, text, [&](const GlyphInk& g, int pen) {
        if (g.width == 0 || g.rows == 0) return;
        int x0 = pen + g.left, y0 = g.top - g.rows;
        if (!any || x0 < t.left) t.left = x0;
        if (!any || y0 < t.bottom) t.bottom = y0;
        if (!any || x0 + g.width > right) right = x0 + g.width;
        if (!any || g.top > top) top = g.top;
        any = true;
    });
    if (!any) return t;

    t.width = right - t.left;
    t.rows = top - t.bottom;
    int rowBytes = (t.width + 31) / 32 * 4;
    t.bits.assign((size_t)rowBytes * t.rows, 0);
    layOutGlyphs(font.glyphs, text, [&](const GlyphInk& g, int pen) {
        for (int row = 0; row < g.rows; row++) {
            int y = g.top - 1 - row - t.bottom;
            for (int column = 0; column < g.width; column++) {
                if (!g.ink[(size_t)row * g.width + column]) continue;
                int x = pen + g.left + column - t.left;
                GLubyte& byte = t.bits[(size_t)y * rowBytes + (x >> 3)];
                GLubyte bit = (GLubyte)(0x80 >> (x & 7));
                // Blending would darken a pixel inked twice.
                if (byte & bit) t.overlaps = true;
                byte |= bit;
            }
        }
    });
    return t;
}

static TextBitmap& textBitmap(Font& font, const char* text)
{
    auto found = font.texts.find(text);
    if (found != font.texts.end()) return found->second;
    if (font.texts.size() >= kMostKeptTexts) {
        for (auto& kept : font.texts) forgetScaledBitmap(kept.second.scaled);
        font.texts.clear();
    }
    return font.texts.emplace(text, composeText(font, text)).first->second;
}

static void callGlyphLists(const Font& font, const char* text)
{
    glPushAttrib(GL_LIST_BIT);
    glListBase(font.base - kFirstGlyphCode);
    glCallLists((GLsizei)strlen(text), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

// Leaves the raster position where the glyphs one by one would: moved on
// by the text's advance. A picture drawn at another scale than its own
// takes the text's bitmap scaled with it (overlapping glyphs then ink their
// shared pixels once).
static void drawText(Font& font, const char* text, int x, int y)
{
    if (picturePlace().scale != 1.0f) {
        TextBitmap& t = textBitmap(font, text);
        if (!t.bits.empty())
            drawScaledBitmap(t.width, t.rows, t.bits.data(), x + t.left, y - t.bottom - t.rows,
                             t.scaled);
        return;
    }
    glRasterPos2i(x, y);
    if (gThroughGlyphLists) {
        callGlyphLists(font, text);
        return;
    }
    const TextBitmap& t = textBitmap(font, text);
    if (t.overlaps) {
        callGlyphLists(font, text);
        return;
    }
    static const GLubyte kNoBits[1] = {0};
    glBitmap(t.width, t.rows, (GLfloat)-t.left, (GLfloat)-t.bottom, (GLfloat)t.advance, 0.0f,
             t.bits.empty() ? kNoBits : t.bits.data());
}

void drawTextLarge(const char* text, int x, int y)
{
    drawText(gLarge, text, x, y);
}

void drawTextSmall(const char* text, int x, int y)
{
    drawText(gSmall, text, x, y);
}

// The distance the glyphs move the raster position: the sum of their
// advances, as the text's bitmap keeps it.
int measureTextLarge(const char* text)
{
    return textBitmap(gLarge, text).advance;
}

void drawTextLargeCentered(const char* text, int x, int y)
{
    int width = measureTextLarge(text);
    drawTextLarge(text, x - width / 2, y);
}

void drawTextThroughGlyphLists(bool on)
{
    gThroughGlyphLists = on;
}
