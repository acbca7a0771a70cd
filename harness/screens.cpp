#include "screens.h"

#include "game/game_draw.h"
#include "menu/stages.h"
#include "platform/platform.h"

const char* const kDialogTitle = "GLIDONAUT";
const char* const kGameCaption = kWindowCaption;

// The random-level button at the bottom right has a dark grey frame, a
// 3-pixel line, that no other screen draws, on the white background that
// the title fade reaches only at its end. Its top edge is looked for along
// the button short of the corners, its left edge below the top one.
static bool buttonFrame(const Snapshot& s)
{
    int dark = 0, columns = 0;
    for (int x = kRandomButton.left + 8; x < kRandomButton.right - 5; x++, columns++)
        dark += s.darkestLuminance(x, kRandomButton.top - 3, x + 1, kRandomButton.top + 4) < 130;
    bool top = dark * 10 >= columns * 9;
    bool left = s.countBelow(kRandomButton.left - 3, kRandomButton.top + 5, kRandomButton.left + 4,
                             kRandomButton.bottom - 4, 130) >= 11;
    return top && left && menuBackgroundLuminance(s) >= 230;
}

// Besides the button, the black title.
bool looksLikeMenu(const Snapshot& s)
{
    if (!s.valid()) return false;
    bool title = s.countBelow(290, 50, 510, 82, 100) > 20;
    return buttonFrame(s) && title;
}

bool looksLikeMenuFrame(const Snapshot& s)
{
    return s.valid() && buttonFrame(s);
}

bool rowPentagonAt(const Snapshot& s, int cx)
{
    return s.countBelow(cx - 12, 388, cx + 13, 413, 110) > 8;
}

int menuBackgroundLuminance(const Snapshot& s)
{
    return s.medianLuminance(340, 215, 460, 285);
}

// The introduction page lies under a 70% white veil, so nothing of the level
// is darker than about 178 there: not the bar of pieces along the top edge
// and not the first triangle marker at the bottom left, both opaque black
// in the other phases.
static bool veiled(const Snapshot& s)
{
    return s.darkestLuminance(14, 564, 47, 597) >= 150 && s.darkestLuminance(0, 1, 800, 7) >= 150;
}

bool looksLikeIntro(const Snapshot& s)
{
    if (!s.valid() || looksLikeMenu(s) || !veiled(s)) return false;
    bool heading = s.countBelow(95, 45, 330, 76, 150) > 30;
    bool startHint = s.countBelow(95, 457, 330, 475, 150) > 15;
    return heading && startHint;
}

bool looksLikeBuild(const Snapshot& s)
{
    if (!s.valid() || looksLikeMenu(s) || veiled(s)) return false;
    return countBudgetBars(s) > 0;
}

// The mode hint at the top left stays while the bar of pieces is gone.
bool looksLikeDriving(const Snapshot& s)
{
    if (!s.valid() || looksLikeMenu(s)) return false;
    bool hint = s.countBelow(8, 22, 100, 36, 150) > 20;
    return hint && countBudgetBars(s) == 0;
}

// The bars are 1 pixel wide and 5 high, and each placed piece takes the
// rightmost one, so the position of the rightmost bar tells how many are
// left. A bar is dark at y = 3 and has white below it; a piece of track
// crossing the top edge is dark at both.
static bool barAt(const Snapshot& s, int x)
{
    return s.at(x, 3).luminance() < 215 && s.at(x, 9).luminance() >= 215;
}

int countBudgetBars(const Snapshot& s)
{
    const float pitch = kBudgetBarPitch;
    for (int x = s.width - 1; x >= 1; x--) {
        if (!barAt(s, x)) continue;
        int n = int((x - 1) / pitch + 0.5f) + 1;
        // The two bars before it must be there as well.
        int before1 = int(1 + pitch * (n - 2)), before2 = int(1 + pitch * (n - 3));
        bool neighbours = n < 3 || ((barAt(s, before1) || barAt(s, before1 + 1)) &&
                                    (barAt(s, before2) || barAt(s, before2 + 1)));
        if (neighbours) return n;
    }
    return 0;
}

bool looksLikeGameIcon(const std::vector<Rgb>& icon, int width, int height)
{
    if (width != 32 || height != 32 || icon.size() != 32 * 32) return false;
    auto at = [&](int px, int py) { return icon[size_t(py) * 32 + px]; };
    return at(15, 12).luminance() < 100 && at(16, 25).r > 200 && at(16, 25).g < 60 &&
           at(0, 0).luminance() > 240 && at(31, 0).luminance() > 240;
}
