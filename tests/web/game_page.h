#pragma once

#include "fixture.h"

#include <functional>
#include <string>

#include "browser.h"

// The fixture of the browser tests that play the game: a browser of the
// test's own on the test copy of the page, the page's problems made
// failures at the end, and the waits for a picture or a key's effect.

const int kLoadMs = 120000;   // the page to load and ask its question

const char* const kQuestionGone =
    "(() => { const q = document.getElementById('question');"
    " return !q || q.getClientRects().length === 0 || getComputedStyle(q).visibility === 'hidden'; })()";
const char* const kEnded = "document.documentElement.dataset.ended === '1'";

class BrowserGameTest : public ::testing::Test {
protected:
    BrowserPage page;
    // The pictures judged from the canvas's own pixels rather than from
    // what the page shows (a picture shown smaller than it is drawn).
    bool ownPixels = false;

    Snapshot picture() { return page.canvas(false, ownPixels); }

    void SetUp() override { ASSERT_TRUE(page.start(kWebFolder)) << page.error; }

    void TearDown() override
    {
        if (page.pid <= 0) return;
        for (const std::string& problem : page.problems()) ADD_FAILURE() << "on the page: " << problem;
    }

    // The page loaded; false (with a failure) when its question never shows.
    bool openAtQuestion(const nlohmann::json& window = nlohmann::json::object())
    {
        EXPECT_TRUE(page.open("index.html", window)) << page.error;
        bool shown = page.waitFor(kQuestionShown, kLoadMs);
        EXPECT_TRUE(shown) << "the question never showed: " << page.error;
        return shown;
    }

    Snapshot waitForPicture(const std::function<bool(const Snapshot&)>& test, int timeoutMs = kSettleMs)
    {
        Snapshot last;
        pollUntil([&] {
            last = picture();
            return test(last);
        }, timeoutMs, 40);
        return last;
    }

    bool pressUntil(const std::string& keysym, const std::function<bool(const Snapshot&)>& test)
    {
        Snapshot last;
        for (int hold : kHoldMs) {
            EXPECT_TRUE(page.press(keysym, hold)) << page.error;
            last = waitForPicture(test, kSettleMs / 3);
            if (test(last)) return true;
        }
        ADD_FAILURE() << "after pressing " << keysym << " the canvas shows " << keepPicture(last);
        return false;
    }

    // Pieces of track placed with Space, held longer while a piece does not
    // show, each taking one bar of the budget.
    void placePiecesBySpace(int count)
    {
        for (int piece = 0; piece < count; piece++) {
            int before = countBudgetBars(picture());
            Snapshot after;
            for (int hold : kHoldMs) {
                ASSERT_TRUE(page.press("space", hold)) << page.error;
                after = waitForPicture([&](const Snapshot& s) { return countBudgetBars(s) < before; }, kSettleMs / 3);
                if (countBudgetBars(after) < before) break;
            }
            EXPECT_EQ(countBudgetBars(after), before - 1) << "piece " << piece;
        }
    }

    // Nothing has sounded yet; Return starts the drive, whose first bounce
    // reaches the speakers.
    void driveByReturnUntilABounceIsHeard()
    {
        EXPECT_EQ(page.eval("window.glidonautTestTap.loud.length"), 0) << "sound before the drive started";
        double driveStart = page.eval("performance.now()").get<double>();
        ASSERT_TRUE(pressUntil("Return", looksLikeDriving)) << "Return did not start the drive";
        EXPECT_TRUE(page.waitFor("window.glidonautTestTap.loud.some((l) => l.at > " + std::to_string(driveStart) + ")",
                                 kAppearMs))
            << "no bounce was heard; the tap heard " << page.eval("window.glidonautTestTap.blocks") << " blocks";
    }

    // Escape pressed on the menu until the game has ended, held longer
    // while it has not; once the menu has gone (the fade to the end under
    // way) the end is waited for longer.
    bool escapeEndsTheGame()
    {
        for (int hold : kHoldMs) {
            EXPECT_TRUE(page.press("Escape", hold)) << page.error;
            if (page.waitFor(kEnded, kSettleMs / 2)) return true;
            if (!looksLikeMenu(picture()) && page.waitFor(kEnded, kSettleMs)) return true;
        }
        return false;
    }

    // The question answered by a click, No unless full screen is asked for;
    // the menu shows.
    bool openAtMenu(const nlohmann::json& window = nlohmann::json::object(), bool fullScreen = false)
    {
        if (!openAtQuestion(window)) return false;
        EXPECT_TRUE(page.click(fullScreen ? "#yes" : "#no")) << page.error;
        Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
        EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
        return looksLikeMenu(menu);
    }
};
