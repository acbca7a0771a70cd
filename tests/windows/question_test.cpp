// The start-up question of the Windows game: Windows' own Yes/No message
// box titled "GLIDONAUT", answered with the box's own keys; only No gives
// the 800 x 600 window with the game's caption and icon, any other answer
// full screen at the screen's own size, the picture centred between black
// bars.
#include "wine.h"

#include <X11/Xatom.h>

namespace {

// A 16:10 screen, so that the 4:3 picture has bars beside it: 1067 x 800
// from x = 106 (rounded as the game rounds it).
const int kScreenWidth = 1280;
const int kScreenHeight = 800;
const int kPictureLeft = 106;
const int kPictureWidth = 1066;

struct BoxCase {
    const char* name;
    std::vector<std::string> keys;
    bool fullScreen;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every size of icon the window offers (_NET_WM_ICON holds them one after
// another: width, height, then the pixels), as width x height.
std::vector<std::pair<int, int>> iconSizes(XSession& x, Window w)
{
    std::vector<std::pair<int, int>> sizes;
    Atom property = XInternAtom(x.display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, w, property, 0, 1 << 22, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success || !data)
        return sizes;
    const long* values = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i + 2 <= count;) {
        long width = values[i], height = values[i + 1];
        if (width <= 0 || height <= 0) break;
        sizes.push_back({int(width), int(height)});
        i += 2 + (unsigned long)(width * height);
    }
    XFree(data);
    return sizes;
}

}  // namespace

class QuestionTest : public WineGameTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QuestionTest, AnswerChoosesWindowOrFullScreen)
{
    const BoxCase& c = GetParam();
    launchWine(DataFolder::Linked, kScreenWidth, kScreenHeight);
    ASSERT_FALSE(HasFatalFailure());
    Window box = waitForBox();
    ASSERT_NE(box, 0u);

    // The box is small, and shows the question's dark text beside its icon
    // on the box's light face, above the two buttons.
    Geometry boxSize = x.geometry(box);
    EXPECT_LT(boxSize.width, 400);
    EXPECT_LT(boxSize.height, 200);
    // Wine draws the box's face and text a moment after the window maps.
    auto hasQuestion = [](const Snapshot& s) {
        return s.valid() && s.medianLuminance(0, 0, s.width, s.height) > 150 &&
               s.countBelow(s.width / 3, 0, s.width, s.height / 2, 80) > 20;
    };
    Snapshot face = waitForPicture(box, hasQuestion);
    ASSERT_TRUE(face.valid());
    EXPECT_GT(face.medianLuminance(0, 0, face.width, face.height), 150) << keepPicture(face);
    EXPECT_GT(face.countBelow(face.width / 3, 0, face.width, face.height / 2, 80), 20)
        << "no text in the box's upper part: " << keepPicture(face);
    EXPECT_TRUE(x.findWindow(kGameCaption) == 0) << "the game window opened before the answer";

    Window w = answerBox(c.keys);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(x.findWindow(kDialogTitle), 0u) << "the box stayed after the answer";
    Geometry g = x.geometry(w);
    if (c.fullScreen) {
        EXPECT_EQ(g.width, kScreenWidth);
        EXPECT_EQ(g.height, kScreenHeight);
        EXPECT_EQ(g.x, 0);
        EXPECT_EQ(g.y, 0);
        // Black bars beside the menu's white picture at the screen's height.
        Snapshot menu = waitForPicture(w, [&](const Snapshot& s) {
            return s.width == kScreenWidth &&
                   s.medianLuminance(kPictureLeft + 100, 200, kPictureLeft + 300, 600) > 200;
        });
        ASSERT_EQ(menu.width, kScreenWidth) << keepPicture(menu);
        EXPECT_GT(menu.medianLuminance(kPictureLeft + 100, 200, kPictureLeft + 300, 600), 200)
            << "the menu does not fill the screen's height: " << keepPicture(menu);
        EXPECT_LT(menu.medianLuminance(0, 0, kPictureLeft - 2, kScreenHeight), 10)
            << "no black bar on the left: " << keepPicture(menu);
        int right = kPictureLeft + kPictureWidth;
        EXPECT_LT(menu.medianLuminance(right + 2, 0, kScreenWidth, kScreenHeight), 10)
            << "no black bar on the right: " << keepPicture(menu);
        EXPECT_GT(menu.medianLuminance(kPictureLeft + 2, 0, kPictureLeft + 40, kScreenHeight), 200)
            << "the picture does not start at x = " << kPictureLeft << ": " << keepPicture(menu);
    } else {
        EXPECT_EQ(g.width, 800);
        EXPECT_EQ(g.height, 600);
        EXPECT_EQ(x.windowName(w), kGameCaption);
        // The window offers the game's icon at 32 x 32 among its sizes.
        bool offered = pollUntil([&] {
            for (auto size : iconSizes(x, w))
                if (size == std::make_pair(32, 32)) return true;
            return false;
        }, kSettleMs);
        EXPECT_TRUE(offered) << "the window offers no 32 x 32 icon";
        Snapshot menu = waitForPicture(w, looksLikeMenu);
        EXPECT_TRUE(looksLikeMenu(menu)) << keepPicture(menu);
    }
}

// Return and Y say Yes; N, and Tab or Right to No then Space or Return,
// say No. Windows' Yes/No box takes no Escape; Wine's ends with Cancel,
// which is not No either: the game goes full screen.
INSTANTIATE_TEST_SUITE_P(
    BoxKeys, QuestionTest,
    ::testing::Values(BoxCase{"ReturnIsYes", {"Return"}, true},
                      BoxCase{"YIsYes", {"y"}, true},
                      BoxCase{"NIsNo", {"n"}, false},
                      BoxCase{"TabThenSpaceIsNo", {"Tab", "space"}, false},
                      BoxCase{"RightThenReturnIsNo", {"Right", "Return"}, false},
                      BoxCase{"EscapeIsNotNo", {"Escape"}, true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });
