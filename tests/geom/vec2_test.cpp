// The vector every position and velocity is kept in.

#include <gtest/gtest.h>

#include "geom/vec2.h"

// Division by zero of either sign is expected to give (0, 0), so a zero vector can be divided by
// its own length without a check first.
TEST(Vec2Test, ArithmeticAndLength)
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
        EXPECT_FLOAT_EQ(c.got.x, c.x);
        EXPECT_FLOAT_EQ(c.got.y, c.y);
    }
    EXPECT_FLOAT_EQ(Vec2(3.0f, 4.0f).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2().length(), 0.0f);
    // Both vectors took part in the sums and quotients above, so an operator that wrote into its
    // left operand would show here.
    EXPECT_FLOAT_EQ(a.x, 6.0f) << "operands are left unchanged";
}
