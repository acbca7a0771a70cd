#include <gtest/gtest.h>

#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include "face_render.h"
#include "platform/glyphs.h"

namespace {

long inkOf(const GlyphBitmap& glyph)
{
    long sum = 0;
    for (unsigned char c : glyph.coverage) sum += c;
    return sum;
}

const GlyphBitmap& glyphOf(const GlyphFont& font, char c)
{
    return font.glyphs[c - 32];
}

struct FontCase {
    int height, width, weight;
};

// The two fonts of the game and one stretched request: the face always
// resolves to some installed face, and every glyph hangs inside the cell
// of the requested height.
TEST(FaceRenderTest, GlyphsFitTheRequestedCell)
{
    const FontCase cases[] = {{24, 10, 600}, {12, 6, 400}, {40, 30, 400}};
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.height);
        GlyphFont font;
        std::string reason;
        ASSERT_TRUE(renderGlyphFont("Tahoma MS", {c.height, c.width, c.weight}, font, reason))
            << reason;
        EXPECT_FALSE(font.file.empty());
        EXPECT_FALSE(font.family.empty());
        EXPECT_EQ(font.ascent + font.descent, c.height);
        for (int code = 33; code < 127; code++) {
            SCOPED_TRACE((char)code);
            const GlyphBitmap& glyph = font.glyphs[code - 32];
            EXPECT_GT(glyph.advance, 0);
            EXPECT_EQ(glyph.coverage.size(), (size_t)glyph.width * glyph.rows);
            EXPECT_LE(glyph.top, font.ascent + 1);
            EXPECT_LE(glyph.rows - glyph.top, font.descent + 1);
        }
        EXPECT_GT(glyphOf(font, ' ').advance, 0);
        EXPECT_EQ(glyphOf(font, ' ').rows, 0);
    }
}

// Width and height scale apart, as the game asks for narrow letters.
TEST(FaceRenderTest, WidthScalesApartFromHeight)
{
    GlyphFont narrow, wide;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", {24, 10, 400}, narrow, reason)) << reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", {24, 20, 400}, wide, reason)) << reason;
    EXPECT_NEAR(glyphOf(wide, 'M').advance, 2 * glyphOf(narrow, 'M').advance, 2);
    EXPECT_NEAR(glyphOf(wide, 'H').rows, glyphOf(narrow, 'H').rows, 1);

    // The average letter comes out near the requested width.
    int sum = 0;
    for (char c = 'a'; c <= 'z'; c++) sum += glyphOf(narrow, c).advance;
    EXPECT_NEAR(sum / 26.0, 10.0, 3.0);
}

TEST(FaceRenderTest, SemiBoldInksMoreThanNormal)
{
    GlyphFont normal, semiBold;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", {24, 10, 400}, normal, reason)) << reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", {24, 10, 600}, semiBold, reason)) << reason;
    EXPECT_GT(inkOf(glyphOf(semiBold, 'H')), inkOf(glyphOf(normal, 'H')) * 11 / 10);
}

// The small font's glyphs are FreeType's own bitmaps of the face the match
// found (Wine's Tahoma, whose one-bit bitmaps for this size FreeType hands
// out), at the size Windows makes of a request 12 high and 6 wide: the cell
// height over the face's Windows ascent and descent, the width over its
// average character width. FreeType unpacks the bits itself here, so a
// glyph the loader mirrors or shifts shows.
TEST(FaceRenderTest, SmallGlyphsAreFreeTypesOwnBitmaps)
{
    GlyphFont font;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont(kGameFontFace, kSmallFace, font, reason)) << reason;
    ASSERT_EQ(font.family, "Tahoma");

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, font.file.c_str(), 0, &face), 0);
    TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    ASSERT_NE(os2, nullptr);
    double em = face->units_per_EM;
    double yPixels = 12 * em / (os2->usWinAscent + os2->usWinDescent);
    double xPixels = 6 * em / os2->xAvgCharWidth;
    ASSERT_EQ(FT_Set_Char_Size(face, std::lround(xPixels * 64), std::lround(yPixels * 64), 72, 72), 0);

    FT_Bitmap bits;
    FT_Bitmap_Init(&bits);
    int oneBit = 0;
    for (int code = 33; code < 127; code++) {
        SCOPED_TRACE((char)code);
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER), 0);
        FT_GlyphSlot slot = face->glyph;
        oneBit += slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? 1 : 0;
        ASSERT_EQ(FT_Bitmap_Convert(library, &slot->bitmap, &bits, 1), 0);
        int levels = bits.num_grays - 1;

        const GlyphBitmap& glyph = font.glyphs[code - 32];
        ASSERT_EQ(glyph.width, (int)bits.width);
        ASSERT_EQ(glyph.rows, (int)bits.rows);
        EXPECT_EQ(glyph.left, slot->bitmap_left);
        EXPECT_EQ(glyph.top, slot->bitmap_top);
        EXPECT_EQ(glyph.advance, (int)((slot->advance.x + 32) >> 6));
        int wrong = 0;
        for (int row = 0; row < glyph.rows; row++)
            for (int column = 0; column < glyph.width; column++) {
                bool inked = bits.buffer[row * bits.pitch + column] * 255 / levels >= 128;
                wrong += inked != (glyph.coverage[(size_t)row * glyph.width + column] >= 128);
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(oneBit, 0) << "the face gave no one-bit bitmaps at this size";
    FT_Bitmap_Done(library, &bits);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
