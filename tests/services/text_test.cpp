#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_window.h"
#include "font_setup.h"
#include "services/text.h"
#include "services/gl_state.h"
#include "platform/glyphs.h"

namespace {

// A real game window with the fixed GL state, the 2D overlay and the two
// fonts, as the game's own start-up leaves them: a drawing window of its
// own for each case.
class TextTest : public ::testing::Test {
protected:
    DrawingWindow window;

    void SetUp() override
    {
        ASSERT_TRUE(window.open());
        glDisable(GL_TEXTURE_2D);
    }

    void TearDown() override { window.close(); }

    std::vector<unsigned char> picture()
    {
        std::vector<unsigned char> pixels(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void clear()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.0f, 0.0f, 0.0f);
    }

    // The leftmost and rightmost columns (overlay x) with a dark pixel, and
    // the number of dark rows; -1 for both ends when nothing is inked.
    struct Ink {
        int left = -1;
        int right = -1;
        int rows = 0;
    };

    Ink ink()
    {
        std::vector<unsigned char> pixels(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        Ink found;
        for (int y = 0; y < 600; y++) {
            bool rowInked = false;
            for (int x = 0; x < 800; x++) {
                if (pixels[(y * 800 + x) * 3] >= 128) continue;
                rowInked = true;
                if (found.left < 0 || x < found.left) found.left = x;
                if (x > found.right) found.right = x;
            }
            found.rows += rowInked ? 1 : 0;
        }
        return found;
    }
};

const char* const kTexts[] = {"I", "Stage 1", "D I D O Z E D U R", "Press Space to build",
                              "jumpy Wgq", "100%"};

// The game's two fonts as the glyphs built into the game give them.
class FontRequest {
public:
    const char* name;
    FaceRequest face;
    void (*draw)(const char* text, int x, int y);
    int leastInk;          // pixels each of the glyphs drawn below inks at least
};

const FontRequest kLargeFont = {"large", kLargeFace, drawTextLarge, 11};
const FontRequest kSmallFont = {"small", kSmallFace, drawTextSmall, 5};

GlyphFont loadedFont(const FontRequest& request)
{
    GlyphFont font;
    std::string reason;
    EXPECT_TRUE(gameGlyphFont(request.face, font, reason)) << reason;
    return font;
}

TEST_F(TextTest, MeasuredWidthIsTheAdvanceOfTheInkedPixels)
{
    GlyphFont font = loadedFont(kLargeFont);
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        clear();
        int width = measureTextLarge(text);
        ASSERT_GT(width, 0);
        drawTextLarge(text, 100, 300);
        Ink drawn = ink();
        ASSERT_GE(drawn.left, 0) << "nothing was drawn";
        // The glyphs may reach a pixel or two past their advance at either
        // end, but the ink spans most of the measured width.
        EXPECT_GE(drawn.left, 100 - 2);
        EXPECT_LE(drawn.right, 100 + width + 1);
        if (strlen(text) > 1) {
            EXPECT_GE(drawn.right - drawn.left + 1, width * 3 / 4);
        }
        EXPECT_LE(drawn.rows, 24);
        // To the pixel, the glyphs laid from the pen on by their advances.
        EXPECT_EQ(width, advanceOf(font, text));
        InkSpan expected = inkOf(font, text, 100);
        EXPECT_EQ(drawn.left, expected.left);
        EXPECT_EQ(drawn.right, expected.right);
    }
}

// Every pixel each font puts on the screen is the glyph's own bitmap, at
// half coverage, hung from the baseline by the glyph's offsets.
TEST_F(TextTest, EachGlyphIsDrawnAsItsBitmap)
{
    for (const FontRequest& request : {kLargeFont, kSmallFont}) {
        SCOPED_TRACE(request.name);
        GlyphFont font = loadedFont(request);
        for (char c : std::string("AgjW%1Q{")) {
            SCOPED_TRACE(c);
            const GlyphBitmap& glyph = font.glyphs[c - 32];
            char text[2] = {c, 0};
            clear();
            request.draw(text, 100, 300);
            std::vector<unsigned char> pixels = picture();
            int wrong = 0, inked = 0;
            for (int y = 260; y < 340; y++)
                for (int x = 60; x < 160; x++) {
                    int row = y - (300 - glyph.top), column = x - (100 + glyph.left);
                    bool expected = row >= 0 && row < glyph.rows && column >= 0 &&
                                    column < glyph.width &&
                                    glyph.coverage[(size_t)row * glyph.width + column] >= 128;
                    bool drawn = pixels[((599 - y) * 800 + x) * 3] < 128;
                    wrong += expected != drawn ? 1 : 0;
                    inked += drawn ? 1 : 0;
                }
            EXPECT_GE(inked, request.leastInk);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(TextTest, EmptyTextMeasuresZeroAndDrawsNothing)
{
    clear();
    EXPECT_EQ(measureTextLarge(""), 0);
    drawTextLarge("", 100, 300);
    drawTextSmall("", 100, 300);
    drawTextLargeCentered("", 400, 300);
    EXPECT_EQ(ink().left, -1);
}

TEST_F(TextTest, WidthGrowsByEachCharactersAdvance)
{
    EXPECT_EQ(measureTextLarge("AB"), measureTextLarge("A") + measureTextLarge("B"));
    EXPECT_EQ(measureTextLarge("          "), 10 * measureTextLarge(" "));
    EXPECT_GT(measureTextLarge(" "), 0);
}

// A centred text starts at x - width / 2, the halving dropping the
// remainder; its ink is where the glyphs put it from there, to the pixel.
TEST_F(TextTest, CentredTextIsCentredOnItsPoint)
{
    GlyphFont font = loadedFont(kLargeFont);
    bool oddWidth = false;
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        clear();
        int width = advanceOf(font, text);
        oddWidth = oddWidth || width % 2 == 1;
        drawTextLargeCentered(text, 400, 300);
        Ink drawn = ink();
        ASSERT_GE(drawn.left, 0);
        InkSpan expected = inkOf(font, text, 400 - width / 2);
        EXPECT_EQ(drawn.left, expected.left);
        EXPECT_EQ(drawn.right, expected.right);
        EXPECT_NEAR((drawn.left + drawn.right + 1) / 2.0, 400.0, 4.0);
    }
    EXPECT_TRUE(oddWidth) << "no text of an odd width: the remainder is never dropped";
}

TEST_F(TextTest, TextSitsOnItsBaselineInTheOverlay)
{
    clear();
    drawTextLarge("H", 100, 300);
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int top = 600, bottom = -1;
    for (int row = 0; row < 600; row++)
        for (int x = 0; x < 800; x++)
            if (pixels[(row * 800 + x) * 3] < 128) {
                int y = 599 - row;   // overlay y grows downwards
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // A capital stands on the baseline and rises most of the cell height.
    EXPECT_EQ(bottom, 299);
    EXPECT_GE(300 - top, 12);
    EXPECT_LE(300 - top, 24);
}

TEST_F(TextTest, SmallTextIsDrawnSmaller)
{
    clear();
    drawTextSmall("Total Progress", 100, 300);
    Ink small = ink();
    clear();
    drawTextLarge("Total Progress", 100, 300);
    Ink large = ink();
    ASSERT_GE(small.left, 0);
    EXPECT_LT(small.right - small.left, large.right - large.left);
    EXPECT_LE(small.rows, 12);
    EXPECT_LT(small.rows, large.rows);
}

TEST_F(TextTest, TextTakesTheCurrentColour)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    drawTextLarge("M", 100, 300);
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int red = 0, other = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        unsigned char r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r == 255 && g == 255 && b == 255) continue;
        if (r == 255 && g == 0 && b == 0)
            red++;
        else
            other++;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);
}

// A text drawn as one bitmap leaves exactly the pixels its glyphs drawn one
// by one through their display lists leave, in both fonts, half transparent
// so that a pixel inked twice would show: every pair of characters, each
// pair a text of its own on a grid whose cells no pair fills, and texts
// reaching past the edges.
TEST_F(TextTest, EachTextLeavesThePixelsOfItsGlyphsOneByOne)
{
    std::vector<std::string> texts;
    for (int a = 32; a < 128; a++)
        for (int b = 32; b < 128; b++) texts.push_back(std::string(1, (char)a) + (char)b);
    const int columns = 16, rows = 20, perPicture = columns * rows;
    for (void (*draw)(const char*, int, int) : {drawTextLarge, drawTextSmall}) {
        for (size_t first = 0; first < texts.size(); first += perPicture) {
            std::vector<unsigned char> pictures[2];
            for (int throughLists = 0; throughLists < 2; throughLists++) {
                drawTextThroughGlyphLists(throughLists == 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glColor4f(0.2f, 0.1f, 0.6f, 0.5f);
                for (size_t i = first; i < texts.size() && i < first + perPicture; i++) {
                    int k = (int)(i - first);
                    draw(texts[i].c_str(), 4 + (k % columns) * 50, 24 + (k / columns) * 29);
                }
                draw("Total Progress past the right edge", 700, 590);
                draw("jumpy text on the bottom edge", 20, 599);
                pictures[throughLists] = picture();
            }
            drawTextThroughGlyphLists(false);
            ASSERT_TRUE(pictures[0] == pictures[1]) << "from text " << texts[first];
        }
    }
}

// The fonts made again, as for a window opened anew, are the same fonts.
TEST_F(TextTest, FontsCreatedAgainAreTheSame)
{
    std::vector<int> widths;
    for (const char* text : kTexts) widths.push_back(measureTextLarge(text));
    clear();
    drawTextSmall("Press SPACE to place piece of track", 10, 300);
    std::vector<unsigned char> before = picture();

    createFonts();
    for (size_t i = 0; i < widths.size(); i++) EXPECT_EQ(measureTextLarge(kTexts[i]), widths[i]);
    clear();
    drawTextSmall("Press SPACE to place piece of track", 10, 300);
    EXPECT_TRUE(picture() == before);
}

// OpenGL drops a text whose start lies outside the view; one that starts
// inside is cut at the edge.
TEST_F(TextTest, TextStartingOutsideTheViewIsNotDrawn)
{
    const struct {
        int x, y;
        bool drawn;
    } cases[] = {{-5, 300, false}, {100, 610, false}, {801, 300, false}, {780, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        clear();
        drawTextLarge("MMMMMM", c.x, c.y);
        Ink drawn = ink();
        EXPECT_EQ(drawn.left >= 0, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(drawn.right, 799);
        }
    }
}

}  // namespace
