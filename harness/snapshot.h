#pragma once

#include <string>
#include <vector>

// One pixel as a test reads it back, from a window or from a GL frame.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// A copy of a window's pixels as the window showed them, or of a rectangle
// of them; coordinates are always the window's, top-left origin.
class Snapshot {
public:
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    bool valid() const { return width > 0 && height > 0; }
    Rgb at(int x, int y) const;
    // Statistics over the pixels of the rectangle [x0, x1) x [y0, y1),
    // clipped to the picture.
    int medianLuminance(int x0, int y0, int x1, int y1) const;
    int darkestLuminance(int x0, int y0, int x1, int y1) const;
    int countBelow(int x0, int y0, int x1, int y1, int luminance) const;
    // Writes the picture as a binary PPM; false when it cannot.
    bool writePpm(const std::string& path) const;
    // Reads a binary PPM of 8-bit channels, as writePpm and the picture
    // check write them, in place of the picture; false when it cannot.
    bool readPpm(const std::string& path);
    // The same as an 8-bit RGB PNG, packed losslessly with zlib: the form
    // the reference pictures are kept in. readPng reads any 8-bit RGB PNG
    // without interlacing, whatever filters its rows were written with.
    bool writePng(const std::string& path) const;
    bool readPng(const std::string& path);

private:
    // The picture made of w x h pixels, three bytes each, row by row.
    void takeRgbBytes(int w, int h, const std::vector<unsigned char>& bytes);
};
