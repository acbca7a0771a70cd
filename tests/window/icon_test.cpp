// The full-screen question, asked before the game window opens, already
// offers the game's icon from data/.
#include "fixture.h"

class IconTest : public GameWindowTest {};

TEST_F(IconTest, QuestionWindowOffersTheGameIcon)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForDialog(), 0u);
    // SDL may replace the question's window while it sets up drawing, so
    // the window is looked up again while waiting for its icon.
    int width = 0, height = 0;
    std::vector<Rgb> icon;
    bool offered = pollUntil([&] {
        Window dialog = x.findWindow(kDialogTitle);
        return dialog && x.icon(dialog, width, height, icon) && width == 32 && height == 32;
    }, kSettleMs);
    ASSERT_TRUE(offered) << "the question offers no 32 x 32 icon (" << width << " x " << height << ")";
    EXPECT_TRUE(looksLikeGameIcon(icon, width, height));
}
