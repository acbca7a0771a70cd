#include "platform/glyphs.h"

#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

// The best match fontconfig offers for the name and weight, as a desktop
// picks a face for a name it may not have: the file, the face index in it,
// its family and whether the face should be made bolder than it is. The
// font configuration is read for the match and let go after it: fonts are
// looked up only at start-up.
static bool matchFace(const char* face, int weight, std::string& file, int& index,
                      std::string& family, bool& embolden, std::string& reason)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        reason = "fontconfig could not start";
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        reason = "no font matches the name";
        FcConfigDestroy(config);
        return false;
    }

    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    FcBool bolder = FcFalse;
    index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        file = (const char*)path;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = (const char*)name;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &bolder);
        embolden = bolder == FcTrue;
    } else {
        reason = "the matching font has no file";
    }
    FcPatternDestroy(match);
    FcConfigDestroy(config);
    return found;
}

// The cell height is the face's ascent plus descent, taken from the OS/2
// Windows metrics where the face has them, as Windows measures a font; the
// width is its average character width. The two scale separately, so a
// narrow or wide request stretches the glyphs rather than changing the
// height.
static void sizeFace(FT_Face face, int height, int width, int& ascent, int& descent)
{
    double up = face->ascender;
    double down = -face->descender;
    double average = 0.0;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
        }
        average = os2->xAvgCharWidth;
    }
    if (up + down <= 0.0) up = face->units_per_EM;
    if (average <= 0.0) average = face->units_per_EM * 0.5;

    double em = face->units_per_EM;
    double yPixels = height * em / (up + down);
    double xPixels = width > 0 ? width * em / average : yPixels;
    FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(xPixels * 64.0),
                     (FT_F26Dot6)std::lround(yPixels * 64.0), 72, 72);

    ascent = (int)std::lround(up * yPixels / em);
    descent = height - ascent;
}

static void renderGlyph(FT_Face face, int code, bool embolden, GlyphBitmap& glyph)
{
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) return;
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;

    // A bitmap-only face may hand out one bit per pixel; everything else
    // comes as one coverage byte per pixel.
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = (int)bitmap.width;
    glyph.rows = (int)bitmap.rows;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = (int)((slot->advance.x + 32) >> 6);
    glyph.coverage.assign((size_t)glyph.width * glyph.rows, 0);
    for (int row = 0; row < glyph.rows; row++) {
        const unsigned char* source = bitmap.buffer + (long)row * bitmap.pitch;
        for (int column = 0; column < glyph.width; column++) {
            unsigned char value = source[column];
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            glyph.coverage[(size_t)row * glyph.width + column] = value;
        }
    }
}

bool loadGlyphFont(const char* face, int height, int width, int weight, GlyphFont& out,
                   std::string& reason)
{
    int index = 0;
    bool embolden = false;
    if (!matchFace(face, weight, out.file, index, out.family, embolden, reason)) return false;

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        reason = "FreeType could not start";
        return false;
    }
    FT_Face ftFace;
    if (FT_New_Face(library, out.file.c_str(), index, &ftFace) != 0) {
        reason = "cannot load " + out.file;
        FT_Done_FreeType(library);
        return false;
    }

    sizeFace(ftFace, height, width, out.ascent, out.descent);
    for (int code = 32; code < 128; code++) {
        out.glyphs[code - 32] = GlyphBitmap();
        renderGlyph(ftFace, code, embolden, out.glyphs[code - 32]);
    }

    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return true;
}
