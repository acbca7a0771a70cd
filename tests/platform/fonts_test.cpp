// Which face the game's font request finds, on this machine and on one
// with only DejaVu, and how wide its texts come out against Tahoma's
// widths, which the game's layout was made for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "font_setup.h"
#include "platform/glyphs.h"

namespace fs = std::filesystem;

namespace {

class FontMatch : public ::testing::TestWithParam<FontsCase> {
protected:
    MachineFonts machine;

    void SetUp() override { ASSERT_TRUE(machine.use(GetParam().fonts)); }
};

int asciiRoom(const GlyphFont& font)
{
    int room = 0;
    for (int code = 32; code < 127; code++) room += font.glyphs[code - 32].advance;
    return room;
}

// The room the 95 printable ASCII characters take in Tahoma at the game's
// two requests, and the random-level label's width in the small font.
const int kTahomaSmallRoom = 520;   // 12 px high, 6 wide, weight 400
const int kTahomaLargeRoom = 850;   // 24 px high, 10 wide, weight 600 (Tahoma Bold)
const int kTahomaLabelWidth = 115;
const char* const kLabel = " Click for [R]andom Level";

TEST_P(FontMatch, FindsTheFaceForTahomaMsAndItsBoldForSemiBold)
{
    const FontsCase& c = GetParam();
    GlyphFont small, large;
    std::string reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 12, 6, 400, small, reason)) << reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 10, 600, large, reason)) << reason;
    EXPECT_EQ(small.family, c.family);
    EXPECT_EQ(large.family, c.family);
    EXPECT_EQ(fs::path(small.file).filename(), c.regularFile);
    EXPECT_EQ(fs::path(large.file).filename(), c.boldFile);
}

// Whatever the face, the printable characters take about the room Tahoma
// gives them, so the texts fit where they were laid out; DejaVu's own
// average width, of the old lower-case kind, once made them a third wider.
TEST_P(FontMatch, PrintableAsciiTakesTahomasRoom)
{
    GlyphFont small, large;
    std::string reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 12, 6, 400, small, reason)) << reason;
    ASSERT_TRUE(loadGlyphFont("Tahoma MS", 24, 10, 600, large, reason)) << reason;
    EXPECT_NEAR(asciiRoom(small), kTahomaSmallRoom, kTahomaSmallRoom * 4 / 100);
    EXPECT_NEAR(asciiRoom(large), kTahomaLargeRoom, kTahomaLargeRoom * 4 / 100);
    EXPECT_NEAR(advanceOf(small, kLabel), kTahomaLabelWidth, kTahomaLabelWidth * 5 / 100);
    if (GetParam().fonts == Fonts::System) {
        EXPECT_EQ(asciiRoom(small), kTahomaSmallRoom);
        EXPECT_EQ(asciiRoom(large), kTahomaLargeRoom);
        EXPECT_EQ(advanceOf(small, kLabel), kTahomaLabelWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, FontMatch, ::testing::ValuesIn(kFontsCases), fontsCaseName);

}  // namespace
