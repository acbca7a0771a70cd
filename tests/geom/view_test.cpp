// The view rectangle and the corner test that decides which triangles are
// drawn.

#include <gtest/gtest.h>

#include "geom/view.h"

TEST(ViewTest, DefaultRectangleAndTheScreen)
{
    ViewRect r;
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 100);
    EXPECT_EQ(r.h, 100);
    EXPECT_EQ(gView.w, 800);
    EXPECT_EQ(gView.h, 600);
}

// A corner test, not an overlap test: only a corner inside the view, edges
// included, puts a rectangle on screen.
TEST(ViewTest, IsOnScreenTestsCorners)
{
    struct Case {
        const char* name;
        int left, top, width, height;
        bool onScreen;
    } cases[] = {
        {"wholly inside", 100, 100, 50, 50, true},
        {"only corner on the right edge", 750, 300, 50, 10, true},
        {"only corner on the bottom edge", 300, 550, 10, 50, true},
        {"starts just right of the edge", 801, 300, 10, 10, false},
        {"ends just left of the edge", -20, 300, 19, 10, false},
        {"right corners reach x = 0", -20, 300, 20, 10, true},
        {"covers the whole view", -10, -10, 820, 620, false},
        {"a band across the view", -10, 200, 820, 50, false},
        {"negative size, corners inside", 200, 200, -50, -50, true},
        {"negative size reaching in from outside", 850, 300, -50, 10, true},
        {"negative size wholly outside", 900, 300, -50, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isOnScreen(c.left, c.top, c.width, c.height), c.onScreen);
    }
}
