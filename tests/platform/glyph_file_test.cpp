#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/glyph_file.h"
#include "platform/glyphs.h"

namespace {

std::string scratchPath(const char* name)
{
    // The process id keeps test processes running at the same time off each other's files.
    return std::string("/tmp/glidonaut-") + std::to_string(getpid()) + "-" + name;
}

void expectSameGlyphs(const GlyphFont& a, const GlyphFont& b)
{
    EXPECT_EQ(a.family, b.family);
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.descent, b.descent);
    // Slot i holds character i + 32, so 'A' (65) is slot 33 and the last slot, 95, is code 127.
    for (int i = 0; i < 96; i++) {
        SCOPED_TRACE((char)(i + 32));
        const GlyphBitmap &x = a.glyphs[i], &y = b.glyphs[i];
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.rows, y.rows);
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(x.top, y.top);
        EXPECT_EQ(x.advance, y.advance);
        EXPECT_EQ(x.coverage, y.coverage);
    }
}

class GlyphFileTest : public ::testing::Test {
protected:
    std::vector<StoredFont> fonts;
    std::string path = scratchPath("glyphs");

    // The fonts as the game has them.
    void SetUp() override
    {
        for (FaceRequest request : {kLargeFace, kSmallFace, kQuestionFace, kQuestionFaceTwice, kQuestionFaceThrice}) {
            StoredFont font;
            font.request = request;
            std::string reason;
            ASSERT_TRUE(gameGlyphFont(request, font.glyphs, reason)) << reason;
            fonts.push_back(font);
        }
        std::string reason;
        ASSERT_TRUE(writeGlyphFile(path.c_str(), fonts, reason)) << reason;
    }
    void TearDown() override { unlink(path.c_str()); }
};

std::vector<unsigned char> bytesOf(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back((unsigned char)c);
    fclose(f);
    return bytes;
}

// Every font comes back by its own request, glyph for glyph, from the file
// and from its bytes in memory.
TEST_F(GlyphFileTest, EachFontReadsBackAsWritten)
{
    std::vector<unsigned char> bytes = bytesOf(path);
    for (const StoredFont& font : fonts) {
        SCOPED_TRACE(font.request.height);
        GlyphFont read, inMemory;
        std::string reason;
        ASSERT_TRUE(readGlyphFile(path.c_str(), font.request, read, reason)) << reason;
        expectSameGlyphs(font.glyphs, read);
        ASSERT_TRUE(readGlyphBytes(bytes.data(), bytes.size(), "the bytes", font.request,
                                   inMemory, reason))
            << reason;
        expectSameGlyphs(font.glyphs, inMemory);
    }
}

// The glyphs built into the game hold its fonts, each glyph hanging
// in the cell of its font's height, and nothing else.
TEST(GlyphFileInTheGame, HoldTheGamesFonts)
{
    for (FaceRequest request : {kLargeFace, kSmallFace, kQuestionFace, kQuestionFaceTwice, kQuestionFaceThrice}) {
        SCOPED_TRACE(request.height);
        GlyphFont font;
        std::string reason;
        ASSERT_TRUE(gameGlyphFont(request, font, reason)) << reason;
        EXPECT_FALSE(font.family.empty());
        EXPECT_EQ(font.ascent + font.descent, request.height);
        EXPECT_GT(font.glyphs[' ' - 32].advance, 0);
        EXPECT_EQ(font.glyphs[' ' - 32].rows, 0);
        for (int code = 33; code < 127; code++) {
            SCOPED_TRACE((char)code);
            const GlyphBitmap& glyph = font.glyphs[code - 32];
            EXPECT_GT(glyph.advance, 0);
            EXPECT_GT(glyph.rows, 0);
            EXPECT_EQ(glyph.coverage.size(), (size_t)glyph.width * glyph.rows);
            EXPECT_LE(glyph.top, font.ascent + 1);
        }
    }
    GlyphFont font;
    std::string reason;
    EXPECT_FALSE(gameGlyphFont(FaceRequest{40, 30, 400}, font, reason));
    EXPECT_NE(reason.find("no font"), std::string::npos) << reason;
}

TEST_F(GlyphFileTest, ARequestNotStoredIsRefused)
{
    GlyphFont read;
    std::string reason;
    EXPECT_FALSE(readGlyphFile(path.c_str(), FaceRequest{40, 30, 400}, read, reason));
    EXPECT_NE(reason.find("no font"), std::string::npos) << reason;
}

// A file cut short, or with a size in it made huge, is refused with a
// reason instead of being read past its end. The last font is asked for,
// so that every font before it is read on the way.
TEST_F(GlyphFileTest, DamagedFilesAreRefused)
{
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<char> bytes;
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back((char)c);
    fclose(f);

    const size_t header = 19;   // the format's first line
    const size_t firstWidth = header + 4 + 5 * 4 + 4 + fonts[0].glyphs.family.size() + 4 +
                              fonts[0].glyphs.file.size();
    struct Damage {
        const char* what;
        size_t keep;        // bytes kept from the start
        long overwrite;     // where four 0xff bytes go, or -1
    };
    const Damage damages[] = {
        {"empty", 0, -1},
        {"half a header", 10, -1},
        {"cut in the first font", 100, -1},
        {"cut in the last glyph", bytes.size() - 3, -1},
        {"huge font count", bytes.size(), (long)header},
        {"huge first width", bytes.size(), (long)firstWidth},
    };
    std::string damaged = scratchPath("damaged");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<char> copy(bytes.begin(), bytes.begin() + d.keep);
        if (d.overwrite >= 0)
            for (size_t i = 0; i < 4; i++) copy[d.overwrite + i] = (char)0xff;
        FILE* out = fopen(damaged.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        if (!copy.empty()) fwrite(copy.data(), 1, copy.size(), out);
        fclose(out);
        GlyphFont read;
        std::string reason;
        EXPECT_FALSE(readGlyphFile(damaged.c_str(), fonts.back().request, read, reason));
        EXPECT_FALSE(reason.empty());
        // From memory, with no byte past the damaged ones to read by mistake.
        std::vector<unsigned char> exact(copy.begin(), copy.end());
        reason.clear();
        EXPECT_FALSE(readGlyphBytes(exact.empty() ? nullptr : exact.data(), exact.size(),
                                    "the bytes", fonts.back().request, read, reason));
        EXPECT_NE(reason.find("the bytes"), std::string::npos) << reason;
    }
    unlink(damaged.c_str());
}

TEST(GlyphFileRead, AMissingFileIsRefused)
{
    GlyphFont read;
    std::string reason;
    EXPECT_FALSE(readGlyphFile("/nonexistent/glyphs", kSmallFace, read, reason));
    EXPECT_NE(reason.find("/nonexistent/glyphs"), std::string::npos);
}

}  // namespace
