// Which face the build's glyph renderer finds for the game's font request,
// on this machine, on one with only DejaVu and on one with no font at all,
// how wide its texts come out against Tahoma's widths, which the game's
// layout was made for, and what render_glyphs writes there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "face_render.h"
#include "font_setup.h"
#include "process.h"
#include "platform/glyph_bytes.h"
#include "platform/glyph_file.h"
#include "platform/glyphs.h"

namespace fs = std::filesystem;

namespace {

class FontsTest : public ::testing::TestWithParam<FontsCase> {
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

TEST_P(FontsTest, FindsTheFaceForTahomaMsAndItsBoldForSemiBold)
{
    const FontsCase& c = GetParam();
    GlyphFont small, large;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kSmallFace, small, reason)) << reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kLargeFace, large, reason)) << reason;
    EXPECT_EQ(small.family, c.family);
    EXPECT_EQ(large.family, c.family);
    EXPECT_EQ(fs::path(small.file).filename(), c.regularFile);
    EXPECT_EQ(fs::path(large.file).filename(), c.boldFile);
}

// Whatever the face, the printable characters take about the room Tahoma
// gives them, so the texts fit where they were laid out; sized by its own
// average width, of the lower-case kind, DejaVu's would be a third wider.
TEST_P(FontsTest, PrintableAsciiTakesTahomasRoom)
{
    GlyphFont small, large;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kSmallFace, small, reason)) << reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kLargeFace, large, reason)) << reason;
    EXPECT_NEAR(asciiRoom(small), kTahomaSmallRoom, kTahomaSmallRoom * 4 / 100);
    EXPECT_NEAR(asciiRoom(large), kTahomaLargeRoom, kTahomaLargeRoom * 4 / 100);
    EXPECT_NEAR(advanceOf(small, kLabel), kTahomaLabelWidth, kTahomaLabelWidth * 5 / 100);
    if (GetParam().fonts == Fonts::System) {
        EXPECT_EQ(asciiRoom(small), kTahomaSmallRoom);
        EXPECT_EQ(asciiRoom(large), kTahomaLargeRoom);
        EXPECT_EQ(advanceOf(small, kLabel), kTahomaLabelWidth);
    }
}

// The menu's random-level button spans x = 642 to 795 under a frame 3
// pixels wide, and its label starts at x = 656: whichever face the build
// rendered, the label's ink stays inside the frame. The title, centred on
// x = 400, stays well inside the window.
TEST_P(FontsTest, MenuLabelFitsItsButton)
{
    GlyphFont small, large;
    std::string reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kSmallFace, small, reason)) << reason;
    ASSERT_TRUE(renderGlyphFont("Tahoma MS", kLargeFace, large, reason)) << reason;
    InkSpan label = inkOf(small, kLabel, 656);
    EXPECT_GE(label.left, 645);
    EXPECT_LT(label.right, 793) << "the face's label is wider than its button";

    const std::string title = "D I D O Z E D U R";
    InkSpan ink = inkOf(large, title, 400 - advanceOf(large, title) / 2);
    EXPECT_GT(ink.left, 150);
    EXPECT_LT(ink.right, 650);
}

// The whole program as the build runs it: the file it writes holds the
// fonts as the renderer gives them on that machine, and the source
// beside it holds the file's bytes. On this machine, the machine the game
// was built on, those are the very bytes compiled into the game.
TEST_P(FontsTest, ExportAssetsWritesTheRenderersGlyphs)
{
    GameProcess tool;
    ASSERT_TRUE(tool.makeWorkDir());
    std::string file = tool.workDir + "/glyphs", source = tool.workDir + "/glyph_bytes.cpp";
    ASSERT_TRUE(tool.startIn({}, {GLIDONAUT_RENDER_GLYPHS, file, source}));
    ASSERT_TRUE(tool.waitForExit(60000));
    ASSERT_EQ(tool.exitStatus, 0) << tool.output() << tool.errors();

    for (FaceRequest request : {kLargeFace, kSmallFace, kQuestionFace, kQuestionFaceTwice, kQuestionFaceThrice}) {
        SCOPED_TRACE(request.height);
        GlyphFont rendered, read;
        std::string reason;
        ASSERT_TRUE(renderGlyphFont(kGameFontFace, request, rendered, reason)) << reason;
        ASSERT_TRUE(readGlyphFile(file.c_str(), request, read, reason)) << reason;
        EXPECT_EQ(read.family, GetParam().family);
        EXPECT_EQ(read.file, rendered.file);
        EXPECT_EQ(read.ascent, rendered.ascent);
        EXPECT_EQ(read.descent, rendered.descent);
        for (int i = 0; i < kGlyphCount; i++) {
            const GlyphBitmap &a = read.glyphs[i], &b = rendered.glyphs[i];
            EXPECT_TRUE(a.width == b.width && a.rows == b.rows && a.left == b.left &&
                        a.top == b.top && a.advance == b.advance && a.coverage == b.coverage)
                << "glyph " << (char)(i + 32);
        }
    }

    std::vector<unsigned char> bytes;
    FILE* f = fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back((unsigned char)c);
    fclose(f);
    std::string text;
    FILE* s = fopen(source.c_str(), "r");
    ASSERT_NE(s, nullptr);
    for (int c; (c = fgetc(s)) != EOF;) text += (char)c;
    fclose(s);
    // The array's bytes, in order, are the file's.
    std::vector<unsigned char> listed;
    for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        listed.push_back((unsigned char)std::stoi(text.substr(at + 2, 2), nullptr, 16));
    EXPECT_TRUE(listed == bytes) << listed.size() << " bytes listed of " << bytes.size();

    if (GetParam().fonts == Fonts::System) {
        ASSERT_EQ(bytes.size(), kGlyphFileSize);
        EXPECT_EQ(memcmp(bytes.data(), kGlyphFileBytes, bytes.size()), 0)
            << "the game's glyphs are not the ones this machine renders";
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, FontsTest, ::testing::ValuesIn(kFontsCases), fontsCaseName);

// A build machine with no font at all cannot make the game's glyphs: the
// build stops at render_glyphs, which names the font it could not find and
// the packages that bring one, and leaves no glyph source to compile.
TEST(FontsRenderGlyphs, WithoutAnyFontTheBuildStopsAndSaysWhatToInstall)
{
    MachineFonts machine;
    ASSERT_TRUE(machine.use(Fonts::NoFonts));
    GameProcess tool;
    ASSERT_TRUE(tool.makeWorkDir());
    std::string source = tool.workDir + "/glyph_bytes.cpp";
    ASSERT_TRUE(tool.startIn({}, {GLIDONAUT_RENDER_GLYPHS, tool.workDir + "/glyphs", source}));
    ASSERT_TRUE(tool.waitForExit(60000));
    EXPECT_EQ(tool.exitStatus, 1);
    std::string errors = tool.errors();
    EXPECT_EQ(countLines(errors, "render_glyphs: no font for Tahoma MS 24/10/600: "), 1) << errors;
    EXPECT_NE(errors.find("fonts-wine"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(source));
}

}  // namespace
