#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "snapshot.h"

// Pixels of one drawn frame, read back from the 800 x 600 GL window that
// the drawing tests share. Coordinates are screen pixels, origin at the top
// left, as the game draws them.

class Frame {
public:
    std::vector<unsigned char> rgba;

    void grab();
    Rgb at(int x, int y) const;
    // True where the pixel is darker than the level in every channel.
    bool darker(int x, int y, int level) const;
    // Pixels in the box (edges included) darker than the level.
    int countDarker(int x0, int y0, int x1, int y1, int level) const;
    // Runs of pixels darker than the level along one row, as the centre of
    // each run in continuous screen x.
    std::vector<float> runCentresAlongRow(int y, int x0, int x1, int level) const;
    std::vector<float> runCentresAlongColumn(int x, int y0, int y1, int level) const;
    // Groups of columns holding pixels darker than the level inside a band,
    // split where at least minGap empty columns lie between; the ink-weighted
    // x centroid of each group.
    std::vector<float> inkGroupCentres(int x0, int y0, int x1, int y1, int level,
                                       int minGap) const;
    // Ink-weighted y centroid of the pixels darker than the level in a box.
    float inkCentreY(int x0, int y0, int x1, int y1, int level) const;
    // The pixel with the lowest red in a stretch of a row.
    Rgb darkestAlongRow(int y, int x0, int x1) const;
};

// What every frame of the game starts with: white screen, 3-pixel lines,
// no texturing.
void beginFrame();

// Colours within a few steps of 0..255, for pixels in the middle of a shape.
void expectColour(const Rgb& got, int r, int g, int b, int tolerance = 4);
int toByte(float v);

// Builds the world a drawing case starts from: the game as start-up leaves
// it (a new level on stage 1, the clock at tick 0), in the Build phase with
// no triangles. The camera looks at an empty stretch of the world far from
// the track, so only what a case places shows up.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void clearTriangles();
    void placeTriangle(int slot, float x, float y);
    Frame frame;
};

const float kFarAway = 5000.0f;
