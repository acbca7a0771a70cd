// Which face the game's font request finds, on this machine and on one
// with only DejaVu, and how wide its texts come out against Tahoma's
// widths, which the game's layout was made for.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "font_setup.h"
#include "services/glyphs.h"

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

// How many faces fontconfig's cache of Wine's folder knows under the
// configuration in FONTCONFIG_FILE, or -1 with no cache of it.
int cachedDesignFaces()
{
    FcConfig* config = FcInitLoadConfig();
    FcCache* cache = FcDirCacheLoad((const FcChar8*)kDesignFontFolder, config, nullptr);
    int faces = cache ? FcCacheNumFont(cache) : -1;
    if (cache) FcDirCacheUnload(cache);
    FcConfigDestroy(config);
    return faces;
}

// Runs the font look-up in a child that can open one file at a time beyond
// its standard streams, as a program short of file descriptors: fontconfig
// opens Wine's folder and then none of its fonts.
void lookUpStarved(bool asTheGame)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int fd = 3; fd < 1024; fd++) close(fd);
        rlimit limit = {4, 4};
        setrlimit(RLIMIT_NOFILE, &limit);
        if (asTheGame) {
            GlyphFont font;
            std::string reason;
            loadGlyphFont("Tahoma MS", 12, 6, 400, font, reason);
        } else {
            FcConfig* config = FcInitLoadConfigAndFonts();
            if (config) FcConfigAppFontAddDir(config, (const FcChar8*)kDesignFontFolder);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
}

// fontconfig's cache of a folder is shared by every program of the user
// (root's by the whole machine). A program that scanned Wine's folder short
// of file descriptors leaves one that knows no faces, and it is trusted
// until the folder changes: the game then found DejaVu instead of Tahoma,
// for every run after, whoever wrote it. The game mends such a cache, and
// its own starved start leaves none behind.
TEST(FontCache, AScanThatOpenedNoFontsDoesNotHideTahoma)
{
    for (bool asTheGame : {false, true}) {
        SCOPED_TRACE(asTheGame ? "starved by the game" : "starved by another program");
        std::string pattern = (fs::temp_directory_path() / "glidonaut-fonts-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        {
            FontConfigScope scope(writeFontConfig(pattern, {kDejaVuFolder, kDesignFontFolder}));
            lookUpStarved(asTheGame);
            if (asTheGame)
                EXPECT_NE(cachedDesignFaces(), 0) << "an empty cache was left for others";
            else
                ASSERT_EQ(cachedDesignFaces(), 0) << "the starved scan left no empty cache";

            GlyphFont font;
            std::string reason;
            ASSERT_TRUE(loadGlyphFont("Tahoma MS", 12, 6, 400, font, reason)) << reason;
            EXPECT_EQ(font.family, "Tahoma");
            EXPECT_EQ(fs::path(font.file).filename(), "tahoma.ttf");
            EXPECT_GT(cachedDesignFaces(), 0);
        }
        fs::remove_all(pattern);
    }
}

}  // namespace
