/*
 * Measures brightness over rectangles of a picture and carries the picture to and from PPM files.
 * The statistics share forEachIn, which turns window coordinates into picture ones and clips them,
 * so a rectangle wholly outside visits no pixel and each statistic gives its own empty result.
 */
#include "snapshot.h"

#include <algorithm>
#include <fstream>

Rgb Snapshot::at(int x, int y) const
{
    x -= left;
    y -= top;
    // Outside the picture a pixel reads as black, luminance 0.
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb();
    return pixels[size_t(y) * width + x];
}

template <typename F>
static void forEachIn(const Snapshot& s, int x0, int y0, int x1, int y1, F f)
{
    x0 = std::max(x0 - s.left, 0);
    y0 = std::max(y0 - s.top, 0);
    x1 = std::min(x1 - s.left, s.width);
    y1 = std::min(y1 - s.top, s.height);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) f(s.pixels[size_t(y) * s.width + x]);
}

int Snapshot::medianLuminance(int x0, int y0, int x1, int y1) const
{
    std::vector<int> values;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { values.push_back(p.luminance()); });
    if (values.empty()) return -1;
    // Only the middle value needs its sorted place; an even count gives the upper of the two: 10,
    // 20, 30, 40 gives 30.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int Snapshot::darkestLuminance(int x0, int y0, int x1, int y1) const
{
    // One above the brightest luminance, so 256 comes back only for an empty rectangle.
    int darkest = 256;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { darkest = std::min(darkest, p.luminance()); });
    return darkest;
}

int Snapshot::countBelow(int x0, int y0, int x1, int y1, int luminance) const
{
    int n = 0;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { n += p.luminance() < luminance; });
    return n;
}

bool Snapshot::writePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels) out.put(char(p.r)).put(char(p.g)).put(char(p.b));
    return bool(out);
}

bool Snapshot::readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // Exactly one byte separates header and pixels; skipping all whitespace could swallow pixel
    // bytes.
    in.get();
    if (!in || magic != "P6" || w <= 0 || h <= 0 || maxValue != 255) return false;
    std::vector<unsigned char> bytes(size_t(w) * h * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    // Changed only after a full read, so a failed one keeps the old picture.
    left = top = 0;
    width = w;
    height = h;
    pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = Rgb{bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
    return true;
}
