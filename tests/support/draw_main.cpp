// The entry of the drawing test programs: every test of the process draws
// into one drawing window, opened before the first and closed after the
// last.

#include <gtest/gtest.h>

#include "drawing_window.h"

namespace {

class DrawingWindowEnvironment : public ::testing::Environment {
public:
    DrawingWindow window;

    void SetUp() override { ASSERT_TRUE(window.open()); }
    void TearDown() override { window.close(); }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DrawingWindowEnvironment);
    return RUN_ALL_TESTS();
}
