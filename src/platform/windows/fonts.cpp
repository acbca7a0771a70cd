#include "platform/platform.h"

#include <windows.h>
#include <GL/gl.h>
#include <vector>

// The face the game's texts are set in, as Windows names it: "Tahoma MS"
// (kGameFontFace) is no face of its own, and Windows' font matching would
// take whatever answers that name best, which need not be Tahoma at all.
static const char* const kSystemFace = "Tahoma";

// One glyph as Windows rasterises it into a display list: its bitmap (one
// bit a pixel, rows from the top, each row padded to 4 bytes) and where it
// hangs from the pen. A glyph with no ink (the space) has no bitmap.
static bool systemGlyph(HDC dc, int code, GlyphBitmap& glyph)
{
    static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics;
    DWORD size = GetGlyphOutlineA(dc, (UINT)code, GGO_BITMAP, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) return false;
    glyph = GlyphBitmap();
    glyph.advance = metrics.gmCellIncX;
    if (size == 0) return true;
    std::vector<unsigned char> bits(size);
    if (GetGlyphOutlineA(dc, (UINT)code, GGO_BITMAP, &metrics, size, bits.data(), &kIdentity) ==
        GDI_ERROR)
        return false;
    glyph.width = (int)metrics.gmBlackBoxX;
    glyph.rows = (int)metrics.gmBlackBoxY;
    glyph.left = metrics.gmptGlyphOrigin.x;
    glyph.top = metrics.gmptGlyphOrigin.y;
    int rowBytes = (glyph.width + 31) / 32 * 4;
    if ((size_t)rowBytes * glyph.rows > bits.size()) return false;
    glyph.coverage.assign((size_t)glyph.width * glyph.rows, 0);
    for (int row = 0; row < glyph.rows; row++)
        for (int column = 0; column < glyph.width; column++)
            if (bits[(size_t)row * rowBytes + (column >> 3)] & (0x80 >> (column & 7)))
                glyph.coverage[(size_t)row * glyph.width + column] = 255;
    return true;
}

// The font is made from the system's face with the game's request, put
// into the GL window's device context, rasterised by Windows into the 96
// display lists, and let go; the lists stay. The same glyphs' bitmaps, as
// Windows gives them to the lists, are read back for the texts the game
// draws as one bitmap.
bool makeFontGlyphs(FaceRequest request, unsigned int base, GlyphFont& out, std::string& reason)
{
    HDC dc = wglGetCurrentDC();
    if (!dc) {
        reason = "no OpenGL window";
        return false;
    }
    HFONT font = CreateFontA(request.height, request.width, 0, 0, request.weight, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kSystemFace);
    if (!font) {
        reason = "Windows made no such font";
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    bool made = wglUseFontBitmapsA(dc, kFirstGlyphCode, kGlyphCount, base) != FALSE;
    if (!made) reason = "Windows drew no glyphs of it";
    for (int i = 0; made && i < kGlyphCount; i++) {
        made = systemGlyph(dc, kFirstGlyphCode + i, out.glyphs[i]);
        if (!made) reason = "Windows gave no bitmap of character " + std::to_string(kFirstGlyphCode + i);
    }
    if (made) {
        TEXTMETRICA metrics;
        char face[LF_FACESIZE] = "";
        GetTextMetricsA(dc, &metrics);
        GetTextFaceA(dc, sizeof face, face);
        out.family = face;
        out.file = "";
        out.ascent = metrics.tmAscent;
        out.descent = metrics.tmDescent;
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    return made;
}
