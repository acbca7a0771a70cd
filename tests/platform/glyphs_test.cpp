#include <gtest/gtest.h>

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
TEST(GlyphFont, GlyphsFitTheRequestedCell)
{
    const FontCase cases[] = {{24, 10, 600}, {12, 6, 400}, {40, 30, 400}};
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.height);
        GlyphFont font;
        std::string reason;
        ASSERT_TRUE(loadGlyphFont("Tahoma MS", c.height, c.width, c.weight, font, reason))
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
TEST(GlyphFont, WidthScalesApartFromHeight)
{
    GlyphFont narrow, wide;
    std::string reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 10, 400, narrow, reason)) << reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 20, 400, wide, reason)) << reason;
    EXPECT_NEAR(glyphOf(wide, 'M').advance, 2 * glyphOf(narrow, 'M').advance, 2);
    EXPECT_NEAR(glyphOf(wide, 'H').rows, glyphOf(narrow, 'H').rows, 1);

    // The average letter comes out near the requested width.
    int sum = 0;
    for (char c = 'a'; c <= 'z'; c++) sum += glyphOf(narrow, c).advance;
    EXPECT_NEAR(sum / 26.0, 10.0, 3.0);
}

TEST(GlyphFont, SemiBoldInksMoreThanNormal)
{
    GlyphFont normal, semiBold;
    std::string reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 10, 400, normal, reason)) << reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 10, 600, semiBold, reason)) << reason;
    EXPECT_GT(inkOf(glyphOf(semiBold, 'H')), inkOf(glyphOf(normal, 'H')) * 11 / 10);
}

}  // namespace
