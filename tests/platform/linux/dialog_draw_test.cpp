// What the start-up question and the message window show, read back from
// their real windows on a private display: every text centred (each line
// in the window, each label on its button, across and, on the button, up
// and down), and every letter inked as the glyph file has it, its strokes
// filled and not only their smooth edges.
//
// The texts are found in the pixels, not where the drawing means to put
// them: each is laid out from the glyph file, inked over the background as
// the dialog inks it, and looked for around the ink the window shows. Its
// advance (from the pen's start to its end) and its line (the font's
// ascent above the baseline, its descent below) are then where centring
// puts them, within half a pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "input.h"
#include "platform/linux/dialog.h"
#include "platform/glyphs.h"
#include "screens.h"
#include "waiting.h"
#include "x_session.h"
#include "xvfb.h"

namespace {

const int kQuestionMs = 60000;   // the longest a window may stay unanswered
const int kWindowFill = 236;     // grey of the window, behind the lines
const int kButtonFace = 225;     // grey of a button's face, not held down

// The window's picture once it is drawn, taken from a thread of its own
// while the test's thread shows the window; then the key that answers it.
// Should the window never answer, the thread ends the wait with a
// termination signal after a generous time.
class DialogDrawTest : public ::testing::Test {
protected:
    XvfbDisplay display;
    std::thread watcher;
    std::atomic<bool> answered{false};
    Snapshot picture;

    void SetUp() override { ASSERT_TRUE(display.start()); }

    void TearDown() override
    {
        answered = true;
        if (watcher.joinable()) watcher.join();
        display.stop();
    }

    // drawn says when a picture is complete; the picture is taken once two
    // grabs in a row agree and pass it.
    void takePictureThenPress(const std::function<bool(const Snapshot&)>& drawn, const char* key)
    {
        auto session = std::make_shared<XSession>();
        if (!session->open()) return;
        watcher = std::thread([this, drawn, key, session] {
            XSession& x = *session;
            auto over = [&] { return answered.load(); };
            bool shown = pollUntil([&] { return x.focusIsOnWindowNamed(kDialogTitle) || over(); },
                                   kQuestionMs, 50) && !over();
            Snapshot before;
            if (shown)
                pollUntil([&] {
                    Snapshot now = x.grab(x.findWindow(kDialogTitle));
                    bool same = now.valid() && now.pixels.size() == before.pixels.size() && drawn(now);
                    for (size_t i = 0; same && i < now.pixels.size(); i++)
                        same = now.pixels[i].r == before.pixels[i].r && now.pixels[i].g == before.pixels[i].g &&
                               now.pixels[i].b == before.pixels[i].b;
                    before = now;
                    if (same) picture = now;
                    return same || over();
                }, kQuestionMs, 50);
            if (shown) pressKey(key, 100);
            if (!pollUntil(over, kQuestionMs, 50)) kill(getpid(), SIGTERM);
        });
    }

    void finish()
    {
        answered = true;
        watcher.join();
    }

    // Shows the message window and keeps its picture once its one button
    // and the text above it are drawn; Return closes it.
    void showMessageAndTakePicture(const std::string& message);
};

// A rectangle of the window, edges included.
struct Box {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// A button, found by its frame: a run of at least most of a button's width
// in the frame's colour along a row is its top or bottom edge. The focused
// button is framed in blue, the others in grey.
bool isColour(const Rgb& p, int r, int g, int b)
{
    return p.r == r && p.g == g && p.b == b;
}

std::vector<Box> buttonsFramed(const Snapshot& s, int r, int g, int b)
{
    std::vector<Box> found;
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width;) {
            int start = x;
            while (x < s.width && isColour(s.at(x, y), r, g, b)) x++;
            if (x - start < kDialogButtonWidth * 3 / 4) {
                x = std::max(x, start + 1);
                continue;
            }
            bool extended = false;
            for (Box& box : found)
                if (box.left == start && box.right == x - 1 && y == box.bottom + 1) box.bottom = y, extended = true;
            bool bottomEdge = false;
            for (Box& box : found)
                if (box.left == start && box.right == x - 1 && !extended && y > box.bottom) box.bottom = y, bottomEdge = true;
            if (!extended && !bottomEdge) found.push_back({start, y, x - 1, y});
        }
    return found;
}

std::vector<Box> buttonsOf(const Snapshot& s)
{
    std::vector<Box> all = buttonsFramed(s, 0, 90, 200);
    for (const Box& b : buttonsFramed(s, 120, 120, 120)) all.push_back(b);
    std::sort(all.begin(), all.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    return all;
}

// A text as the glyph file inks it over a fill of the given grey, the pen
// starting at (0, 0) on the baseline: each glyph darkens the pixels under
// it by its coverage, over what the glyphs before it left.
class InkedText {
public:
    std::string text;
    int fill = 0;
    int advance = 0;
    Box extent = {0, 0, -1, -1};   // of the pixels inked, around the pen's start
    std::vector<int> grey;         // over the extent, row by row
    std::vector<Box> glyphBoxes;   // each inked glyph's bitmap

    int at(int x, int y) const
    {
        if (x < extent.left || x > extent.right || y < extent.top || y > extent.bottom) return fill;
        return grey[size_t(y - extent.top) * extent.width() + (x - extent.left)];
    }
};

InkedText inkText(const GlyphFont& font, const std::string& text, int fill)
{
    InkedText t;
    t.text = text;
    t.fill = fill;
    bool any = false;
    t.advance = layOutGlyphs(font.glyphs, text.c_str(), [&](const GlyphBitmap& g, int pen) {
        if (g.width <= 0 || g.rows <= 0) return;
        Box b = {pen + g.left, -g.top, pen + g.left + g.width - 1, -g.top + g.rows - 1};
        t.glyphBoxes.push_back(b);
        if (!any) t.extent = b;
        any = true;
        t.extent = {std::min(t.extent.left, b.left), std::min(t.extent.top, b.top),
                    std::max(t.extent.right, b.right), std::max(t.extent.bottom, b.bottom)};
    });
    t.grey.assign(size_t(t.extent.width()) * std::max(t.extent.height(), 0), fill);
    layOutGlyphs(font.glyphs, text.c_str(), [&](const GlyphBitmap& g, int pen) {
        for (int row = 0; row < g.rows; row++)
            for (int column = 0; column < g.width; column++) {
                int x = pen + g.left + column - t.extent.left, y = -g.top + row - t.extent.top;
                int& v = t.grey[size_t(y) * t.extent.width() + x];
                v = v * (255 - g.coverage[size_t(row) * g.width + column]) / 255;
            }
    });
    return t;
}

// Where a text lies in the window: the pen's start on its baseline, found
// by matching the inked text to the window's pixels around the ink seen in
// the area; how far each of its glyphs' ink is from the glyph file's.
struct FoundText {
    bool found = false;
    int x = 0, baseline = 0;
    int differingPixels = 0;                 // of the text's extent, by more than a level
    std::vector<double> glyphInkShares;      // ink seen / ink of the glyph file, per glyph
};

// The ink the window shows inside an area: the box of its pixels darker
// than the fill.
bool inkBox(const Snapshot& s, const Box& area, int fill, Box& ink)
{
    bool any = false;
    for (int y = area.top; y <= area.bottom; y++)
        for (int x = area.left; x <= area.right; x++) {
            if (s.at(x, y).r >= fill) continue;
            if (!any) ink = {x, y, x, y};
            any = true;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
        }
    return any;
}

FoundText findText(const Snapshot& s, const InkedText& t, const Box& area)
{
    FoundText f;
    Box seen;
    if (!inkBox(s, area, t.fill, seen)) return f;
    int bestDiffering = -1;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            int x = seen.left - t.extent.left + dx, baseline = seen.top - t.extent.top + dy;
            int differing = 0;
            for (int y = t.extent.top; y <= t.extent.bottom; y++)
                for (int px = t.extent.left; px <= t.extent.right; px++)
                    differing += std::abs(s.at(x + px, baseline + y).r - t.at(px, y)) > 1;
            if (bestDiffering < 0 || differing < bestDiffering) {
                bestDiffering = differing;
                f.x = x;
                f.baseline = baseline;
            }
        }
    f.found = true;
    f.differingPixels = bestDiffering;
    for (const Box& g : t.glyphBoxes) {
        double expected = 0, seenInk = 0;
        for (int y = g.top; y <= g.bottom; y++)
            for (int px = g.left; px <= g.right; px++) {
                expected += t.fill - t.at(px, y);
                seenInk += t.fill - std::min(s.at(f.x + px, f.baseline + y).r, t.fill);
            }
        f.glyphInkShares.push_back(expected > 0 ? seenInk / expected : 1.0);
    }
    return f;
}

// Each glyph's ink within 3 % of the glyph file's, and the text as a whole
// matching it to a level in all but a few pixels.
void expectInkedAsTheGlyphFile(const FoundText& f, const InkedText& t)
{
    ASSERT_TRUE(f.found) << "no ink of \"" << t.text << "\"";
    EXPECT_LE(f.differingPixels, 2) << "\"" << t.text << "\" is not inked as the glyph file has it";
    std::string letters;
    for (char c : t.text)
        if (c != ' ') letters += c;
    for (size_t i = 0; i < f.glyphInkShares.size(); i++) {
        SCOPED_TRACE(std::string("glyph ") + (i < letters.size() ? letters.substr(i, 1) : "?"));
        EXPECT_NEAR(f.glyphInkShares[i], 1.0, 0.03) << "of \"" << t.text << "\"";
    }
}

// The advance centred across the span [left, right], as near as whole
// pixels allow: within half a pixel.
void expectCentredAcross(const FoundText& f, const InkedText& t, int left, int right)
{
    double centre = f.x + t.advance / 2.0, middle = (left + right + 1) / 2.0;
    EXPECT_LE(std::abs(centre - middle), 0.5)
        << "\"" << t.text << "\" is centred on " << centre << " across " << left << ".." << right;
}

// The font's line (ascent above the baseline, descent below) centred
// between top and bottom, within half a pixel.
void expectCentredUpAndDown(const FoundText& f, const InkedText& t, const GlyphFont& font, int top, int bottom)
{
    double centre = f.baseline + (font.descent - font.ascent) / 2.0, middle = (top + bottom + 1) / 2.0;
    EXPECT_LE(std::abs(centre - middle), 0.5)
        << "\"" << t.text << "\" is centred on " << centre << " between " << top << ".." << bottom;
}

// Inside a button's frame: its face.
Box faceOf(const Box& button)
{
    return {button.left + 2, button.top + 2, button.right - 2, button.bottom - 2};
}

void expectLabelCentredAndFilled(const Snapshot& s, const Box& button, const GlyphFont& font, const char* label)
{
    SCOPED_TRACE(label);
    InkedText t = inkText(font, label, kButtonFace);
    FoundText f = findText(s, t, faceOf(button));
    expectInkedAsTheGlyphFile(f, t);
    if (!f.found) return;
    expectCentredAcross(f, t, button.left, button.right);
    expectCentredUpAndDown(f, t, font, button.top, button.bottom);
}

// One line of a message as the window shows it: the rows it takes and the
// words it holds, inked.
struct ShownLine {
    Box band;
    InkedText text;
};

// The message's lines above the row bottom, split where rows without ink
// lie between them. Each holds the next words of the message: as many as
// give the width of its ink. Every word of the message is in one of them.
void readLines(const Snapshot& picture, int bottom, const GlyphFont& font, const std::string& message,
               std::vector<ShownLine>& lines)
{
    std::vector<Box> bands;
    for (int y = 0, start = -1; y < bottom; y++) {
        Box ink;
        bool inked = inkBox(picture, {0, y, picture.width - 1, y}, kWindowFill, ink);
        if (inked && start < 0) start = y;
        if (!inked && start >= 0) {
            bands.push_back({0, start, picture.width - 1, y - 1});
            start = -1;
        }
    }
    std::vector<std::string> words;
    for (size_t at = 0; at < message.size();) {
        size_t end = std::min(message.find(' ', at), message.size());
        words.push_back(message.substr(at, end - at));
        at = end + 1;
    }
    size_t next = 0;
    for (const Box& band : bands) {
        Box ink;
        ASSERT_TRUE(inkBox(picture, band, kWindowFill, ink));
        InkedText line;
        bool matched = false;
        std::string text;
        for (size_t i = next; i < words.size() && !matched; i++) {
            text += (i > next ? " " : "") + words[i];
            line = inkText(font, text, kWindowFill);
            if (line.extent.width() == ink.width()) {
                matched = true;
                next = i + 1;
            }
        }
        ASSERT_TRUE(matched) << "no words of the message fill the line at y = " << band.top;
        lines.push_back({band, line});
    }
    EXPECT_EQ(next, words.size()) << "words of the message are missing";
}

bool hasInk(const Snapshot& s, int bottom)
{
    Box ink;
    return inkBox(s, {0, 0, s.width - 1, bottom}, kWindowFill, ink);
}

void DialogDrawTest::showMessageAndTakePicture(const std::string& message)
{
    takePictureThenPress([](const Snapshot& s) { return buttonsOf(s).size() == 1 && hasInk(s, buttonsOf(s)[0].top - 4); },
                         "Return");
    std::string reason;
    EXPECT_TRUE(showMessage(kDialogTitle, message.c_str(), nullptr, reason)) << reason;
    finish();
    ASSERT_TRUE(picture.valid()) << "the message was never drawn";
}

TEST_F(DialogDrawTest, QuestionTextsAreCentredAndFilled)
{
    GlyphFont font;
    std::string reason;
    ASSERT_TRUE(gameGlyphFont(kQuestionFace, font, reason)) << reason;
    takePictureThenPress([](const Snapshot& s) { return buttonsOf(s).size() == 2 && hasInk(s, kDialogButtonTop - 4); },
                         "Escape");
    EXPECT_EQ(askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason), DialogNo) << reason;
    finish();
    ASSERT_TRUE(picture.valid()) << "the question was never drawn";

    std::vector<Box> buttons = buttonsOf(picture);
    ASSERT_EQ(buttons.size(), 2u);
    InkedText question = inkText(font, "Fullscreen?", kWindowFill);
    FoundText f = findText(picture, question, {0, 0, picture.width - 1, buttons[0].top - 2});
    expectInkedAsTheGlyphFile(f, question);
    if (f.found) expectCentredAcross(f, question, 0, picture.width - 1);
    expectLabelCentredAndFilled(picture, buttons[0], font, "Yes");
    expectLabelCentredAndFilled(picture, buttons[1], font, "No");
}

// A message long enough for three lines: each is centred in the window,
// above the OK button centred below them.
TEST_F(DialogDrawTest, MessageLinesAreCentredAndFilled)
{
    GlyphFont font;
    std::string reason;
    ASSERT_TRUE(gameGlyphFont(kQuestionFace, font, reason)) << reason;
    const std::string message =
        "Couldn't set video mode: the display offers no OpenGL visual that the game can draw in, "
        "neither with a depth buffer nor without one, at any colour depth it was asked for";
    ASSERT_NO_FATAL_FAILURE(showMessageAndTakePicture(message));
    std::vector<Box> buttons = buttonsOf(picture);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_LE(std::abs(buttons[0].left + buttons[0].right + 1 - picture.width), 1)
        << "the button spans " << buttons[0].left << ".." << buttons[0].right << " of " << picture.width;
    expectLabelCentredAndFilled(picture, buttons[0], font, "OK");

    std::vector<ShownLine> lines;
    ASSERT_NO_FATAL_FAILURE(readLines(picture, buttons[0].top - 1, font, message, lines));
    ASSERT_GE(lines.size(), 3u) << "the message is not in three lines or more";
    for (const ShownLine& shown : lines) {
        SCOPED_TRACE(shown.text.text);
        FoundText f = findText(picture, shown.text, shown.band);
        expectInkedAsTheGlyphFile(f, shown.text);
        if (f.found) expectCentredAcross(f, shown.text, 0, picture.width - 1);
    }
}

// A word of the letters given, as few as make it advance by exactly
// width: n of the first and the rest of the second. Empty where no such
// word exists.
std::string wordOfAdvance(const GlyphFont& font, char first, char second, int width)
{
    int a = glyphAdvance(font.glyphs, std::string(1, first).c_str());
    int b = glyphAdvance(font.glyphs, std::string(1, second).c_str());
    for (int n = 0; a > 0 && b > 0 && n * a <= width; n++)
        if ((width - n * a) % b == 0) {
            std::string word = std::string(n, first) + std::string((width - n * a) / b, second);
            if (glyphAdvance(font.glyphs, word.c_str()) == width) return word;
        }
    return "";
}

// The message window cuts its text into lines at most 480 px wide, words
// kept whole, each line taking every word that still fits. The message is
// made for the font so that its first line is exactly 480 px wide and its
// second line one pixel short of taking the next word too: a line width
// one pixel narrower or wider cuts it elsewhere.
TEST_F(DialogDrawTest, MessageLinesAreCutAt480Pixels)
{
    const int kLineWidth = 480;   // px
    GlyphFont font;
    std::string reason;
    ASSERT_TRUE(gameGlyphFont(kQuestionFace, font, reason)) << reason;
    auto advance = [&](const std::string& text) { return glyphAdvance(font.glyphs, text.c_str()); };

    const std::string firstWords = "Couldn't start the game:";
    const std::string secondWords = "the display said";
    const std::string nextWord = "no";
    const std::string rest = "to every visual it was asked for, at any depth";
    std::string filler, shortFiller;
    for (const char* letters : {"mn", "mi", "ni", "oi", "ml", "nl"}) {
        if (filler.empty())
            filler = wordOfAdvance(font, letters[0], letters[1], kLineWidth - advance(firstWords + " "));
        if (shortFiller.empty())
            shortFiller = wordOfAdvance(font, letters[0], letters[1],
                                        kLineWidth + 1 - advance(secondWords + "  " + nextWord));
    }
    ASSERT_FALSE(filler.empty() || shortFiller.empty()) << "no word of the font's letters fills a line";
    const std::vector<std::string> expected = {firstWords + " " + filler, secondWords + " " + shortFiller,
                                               nextWord + " " + rest};
    ASSERT_EQ(advance(expected[0]), kLineWidth);
    ASSERT_EQ(advance(expected[1] + " " + nextWord), kLineWidth + 1);
    const std::string message = expected[0] + " " + expected[1] + " " + expected[2];

    ASSERT_NO_FATAL_FAILURE(showMessageAndTakePicture(message));
    std::vector<Box> buttons = buttonsOf(picture);
    ASSERT_EQ(buttons.size(), 1u);

    std::vector<ShownLine> lines;
    ASSERT_NO_FATAL_FAILURE(readLines(picture, buttons[0].top - 1, font, message, lines));
    std::vector<std::string> shown;
    for (const ShownLine& line : lines) shown.push_back(line.text.text);
    EXPECT_EQ(shown, expected);
}

}  // namespace
