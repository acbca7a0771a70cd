// The vector every position and velocity is kept in, and the corner test
// that decides which triangles are drawn.

#include <gtest/gtest.h>

#include <cmath>

#include "geom/vec2.h"
#include "geom/view.h"

// Division by zero of either sign must give the zero vector, not infinities or NaN, so code may
// divide a vector by its own length without first checking for zero.
TEST(Vec2, ArithmeticAndLength)
{
    Vec2 a(6.0f, -8.0f);
    Vec2 b(1.5f, 2.0f);
    struct Case {
        const char* name;
        Vec2 got;
        float x, y;
    } cases[] = {
        {"default", Vec2(), 0.0f, 0.0f},
        {"sum", a + b, 7.5f, -6.0f},
        {"difference", a - b, 4.5f, -10.0f},
        {"product", a * 0.5f, 3.0f, -4.0f},
        {"quotient", a / 2.0f, 3.0f, -4.0f},
        {"quotient by zero", a / 0.0f, 0.0f, 0.0f},
        {"quotient by minus zero", a / -0.0f, 0.0f, 0.0f},
        {"zero vector by its length", Vec2() / Vec2().length(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Positive and negative zero compare equal here, so the sign of a zero result is left
        // open, while a NaN would fail.
        EXPECT_FLOAT_EQ(c.got.x, c.x);
        EXPECT_FLOAT_EQ(c.got.y, c.y);
    }
    EXPECT_FLOAT_EQ(Vec2(3.0f, 4.0f).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2().length(), 0.0f);
    EXPECT_FLOAT_EQ(a.x, 6.0f) << "operands are left unchanged";
}

TEST(View, DefaultRectangleAndTheScreen)
{
    // A fresh ViewRect is 100 by 100, while gView must be 800 by 600; the corner cases in the next
    // test are built around that larger size.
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
TEST(View, IsOnScreenTestsCorners)
{
    // A corner is the start plus the size: -20 + 19 = -1 falls outside, -20 + 20 = 0 counts as
    // inside. The covering rectangle has corners at -10 and 810 by -10 and 610, all outside, so it
    // is expected off screen. A negative width reaches left: 850 - 50 = 800 touches the edge, 900
    // - 50 = 850 does not.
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
