#include "face_render.h"

#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

// Folders of fonts made to the metrics of the faces the game's texts were
// laid out with, which fontconfig does not scan by default: Wine's fonts
// hold a Tahoma and a Tahoma Bold. A folder that is not there adds nothing.
// That Tahoma Bold has the bold face's advance widths but the regular
// face's letter shapes, so its letters are thickened to a bold weight
// without moving them apart.
class DesignFontFolder {
public:
    const char* path;
    const char* boldWithRegularShapes;   // file name in the folder
};

static const DesignFontFolder kDesignFontFolders[] = {{"/usr/share/wine/fonts", "tahomabd.ttf"}};

static void addDesignFontFolders(FcConfig* config)
{
    for (const DesignFontFolder& folder : kDesignFontFolders)
        FcConfigAppFontAddDir(config, (const FcChar8*)folder.path);
}

static bool hasRegularShapes(const std::string& file)
{
    for (const DesignFontFolder& folder : kDesignFontFolders)
        if (file == std::string(folder.path) + "/" + folder.boldWithRegularShapes) return true;
    return false;
}

// Names that a desktop's own font substitution answers with another
// family, tried right after the name asked for.
class FaceSubstitute {
public:
    const char* name;
    const char* substitute;
};

static const FaceSubstitute kFaceSubstitutes[] = {{"Tahoma MS", "Tahoma"}};

static void addFaceSubstitutes(FcPattern* pattern, const char* face)
{
    for (const FaceSubstitute& s : kFaceSubstitutes)
        if (FcStrCmpIgnoreCase((const FcChar8*)face, (const FcChar8*)s.name) == 0)
            FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)s.substitute);
}

// The best match fontconfig offers for the name and weight, as a desktop
// picks a face for a name it may not have: the file, the face index in it,
// its family and whether the face should be made bolder than it is. The
// font configuration is read for the match and let go after it.
static bool matchFace(const char* face, int weight, std::string& file, int& index,
                      std::string& family, bool& embolden, std::string& reason)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        reason = "fontconfig could not start";
        return false;
    }
    addDesignFontFolders(config);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)face);
    addFaceSubstitutes(pattern, face);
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

// The face the game's texts were laid out with is Tahoma, and Windows
// scales a font for a requested average character width by the face's own
// OS/2 xAvgCharWidth. Other faces' averages do not compare with Tahoma's:
// a version-1 OS/2 table (DejaVu's) holds the old weighted average of the
// lower-case letters, well below the average over all glyphs that later
// versions hold, and would make the text a third wider. So any other face
// is scaled to give the printable ASCII characters, 32 to 126, the room
// that Tahoma gives them at the same request.
class DesignWidths {
public:
    double asciiAdvances;   // the 95 advance widths summed, font units
    double averageWidth;    // xAvgCharWidth, font units
};

static const char* const kDesignFamily = "Tahoma";
static const DesignWidths kDesignRegular = {104155.0, 1226.0};   // Tahoma, units of 2048
static const DesignWidths kDesignBold = {120599.0, 1412.0};      // Tahoma Bold
// Weights above this get Tahoma Bold from the match, as Windows gives it.
const int kDesignBoldFrom = 550;

static double asciiAdvances(FT_Face face)
{
    double sum = 0.0;
    for (int code = 32; code < 127; code++)
        if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE) == 0) sum += face->glyph->advance.x;
    return sum;
}

// The width in font units that a requested average character width is
// measured against.
static double averageCharWidth(FT_Face face, const std::string& family, int weight)
{
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    bool hasOs2 = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0;
    if (hasOs2 && FcStrCmpIgnoreCase((const FcChar8*)family.c_str(),
                                     (const FcChar8*)kDesignFamily) == 0)
        return os2->xAvgCharWidth;

    const DesignWidths& design = weight > kDesignBoldFrom ? kDesignBold : kDesignRegular;
    double advances = asciiAdvances(face);
    if (advances > 0.0) return advances * design.averageWidth / design.asciiAdvances;
    return hasOs2 ? os2->xAvgCharWidth : face->units_per_EM * 0.5;
}

// The cell height is the face's ascent plus descent, taken from the OS/2
// Windows metrics where the face has them, as Windows measures a font. The
// width scales separately, so a narrow or wide request stretches the
// glyphs rather than changing the height.
static void sizeFace(FT_Face face, int height, int width, double average, int& ascent,
                     int& descent)
{
    double up = face->ascender;
    double down = -face->descender;
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
    }
    if (up + down <= 0.0) up = face->units_per_EM;

    double em = face->units_per_EM;
    double yPixels = height * em / (up + down);
    double xPixels = width > 0 ? width * em / average : yPixels;
    FT_Set_Char_Size(face, (FT_F26Dot6)std::lround(xPixels * 64.0),
                     (FT_F26Dot6)std::lround(yPixels * 64.0), 72, 72);

    ascent = (int)std::lround(up * yPixels / em);
    descent = height - ascent;
}

// A face made bolder by the font configuration grows wider as it grows
// heavier; a bold face with regular letter shapes keeps its own advances.
static void renderGlyph(FT_Face face, int code, bool embolden, bool thicken, GlyphBitmap& glyph)
{
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) return;
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (thicken && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, 0);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;

    // A face's own bitmaps for the size (Wine's Tahoma has them for the
    // small font) come with one bit per pixel, eight to a byte; everything
    // else comes as one coverage byte per pixel.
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
            unsigned char value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else
                value = source[column];
            glyph.coverage[(size_t)row * glyph.width + column] = value;
        }
    }
    // Some faces give the blank an empty bitmap of one pixel: a glyph
    // without ink has no bitmap.
    bool inked = false;
    for (unsigned char value : glyph.coverage) inked = inked || value != 0;
    if (!inked) {
        glyph.width = 0;
        glyph.rows = 0;
        glyph.coverage.clear();
    }
}

bool renderGlyphFont(const char* face, FaceRequest request, GlyphFont& out, std::string& reason)
{
    int height = request.height, width = request.width, weight = request.weight;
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

    bool thicken = hasRegularShapes(out.file);
    double average = averageCharWidth(ftFace, out.family, weight);
    sizeFace(ftFace, height, width, average, out.ascent, out.descent);
    for (int code = 32; code < 128; code++) {
        out.glyphs[code - 32] = GlyphBitmap();
        renderGlyph(ftFace, code, embolden, thicken, out.glyphs[code - 32]);
    }

    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return true;
}
