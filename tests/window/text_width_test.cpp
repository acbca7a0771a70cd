// The game's texts in the real window, to the pixel where the glyphs built
// into the game put them, and the random-level label inside its button:
// on this machine, and on one without any font, since the game looks for
// none at run time. (Which face the build renders, and how wide, the tests
// of tools/ tell.)
#include "fixture.h"

#include "font_setup.h"
#include "platform/glyphs.h"

namespace {

// The columns of the rows [y0, y1) between x0 and x1 that hold a pixel
// darker than the luminance.
InkSpan inkIn(const Snapshot& s, int x0, int x1, int y0, int y1, int luminance)
{
    InkSpan span;
    for (int x = x0; x < x1; x++) {
        if (s.countBelow(x, y0, x + 1, y1, luminance) == 0) continue;
        if (span.left < 0) span.left = x;
        span.right = x;
    }
    return span;
}

class FontsInstalled {
public:
    const char* name;
    Fonts fonts;
};

void PrintTo(const FontsInstalled& machine, std::ostream* os)
{
    *os << machine.name;
}

class TextWidthTest : public GameWindowTest,
                      public ::testing::WithParamInterface<FontsInstalled> {
protected:
    MachineFonts machine;
    GlyphFont small, large;

    // The game inherits the font set-up chosen here.
    void useFonts()
    {
        ASSERT_TRUE(machine.use(GetParam().fonts));
        std::string reason;
        ASSERT_TRUE(gameGlyphFont(kSmallFace, small, reason)) << reason;
        ASSERT_TRUE(gameGlyphFont(kLargeFace, large, reason)) << reason;
    }
};

// The button spans x = 642 to 795 under a frame 3 pixels wide; the label
// starts at x = 656 on the baseline y = 589. The title is centred on
// x = 400 on the baseline y = 75.
TEST_P(TextWidthTest, MenuLabelFitsItsButtonAndTheTitleHasItsWidth)
{
    useFonts();
    ASSERT_FALSE(HasFatalFailure());
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    Snapshot menu = x.grab(w);
    ASSERT_TRUE(menu.valid());

    const std::string label = " Click for [R]andom Level";
    InkSpan labelExpected = inkOf(small, label, 656);
    EXPECT_LT(labelExpected.right, 793) << "the face's label is wider than its button";
    // Inside the frame: the label's rows between the frame's sides.
    InkSpan labelSeen = inkIn(menu, 645, 793, 589 - small.ascent, 589 + small.descent, 128);
    EXPECT_EQ(labelSeen.left, labelExpected.left) << keepPicture(menu);
    EXPECT_EQ(labelSeen.right, labelExpected.right) << keepPicture(menu);
    // Nothing of it beyond the button's right side.
    EXPECT_EQ(menu.countBelow(798, 578, 800, 593, 128), 0) << keepPicture(menu);

    const std::string title = "D I D O Z E D U R";
    int titleX = 400 - advanceOf(large, title) / 2;
    InkSpan titleExpected = inkOf(large, title, titleX);
    InkSpan titleSeen = inkIn(menu, 150, 650, 75 - large.ascent, 75 + large.descent, 60);
    EXPECT_EQ(titleSeen.left, titleExpected.left) << keepPicture(menu);
    EXPECT_EQ(titleSeen.right, titleExpected.right) << keepPicture(menu);
    EXPECT_EQ(countLines(game.output(), "  Failed to load font"), 0) << game.output();
}

// The introduction page's start hint and its longest line, black on the
// veiled level, from x = 100.
TEST_P(TextWidthTest, IntroductionLinesHaveTheirWidths)
{
    useFonts();
    ASSERT_FALSE(HasFatalFailure());
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    Snapshot intro = x.grab(w);
    ASSERT_TRUE(looksLikeIntro(intro));

    const struct {
        const char* text;
        int y;
    } lines[] = {{"Press SPACE to START when ready.", 470},
                 {"Red-Black arrows show you the direction and distance of the next triangle.", 420}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        InkSpan expected = inkOf(small, line.text, 100);
        EXPECT_LT(expected.right, 800);
        InkSpan seen = inkIn(intro, 80, 800, line.y - small.ascent, line.y + small.descent, 100);
        EXPECT_EQ(seen.left, expected.left) << keepPicture(intro);
        EXPECT_EQ(seen.right, expected.right) << keepPicture(intro);
    }
}

const FontsInstalled kMachines[] = {{"ThisMachine", Fonts::System}, {"NoFonts", Fonts::NoFonts}};

INSTANTIATE_TEST_SUITE_P(Machines, TextWidthTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<FontsInstalled>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
