/*
 * Measures the brightness of areas of a picture and carries pictures to and from PPM and PNG
 * files. The measuring methods share forEachIn, which clips the area to the picture, so each has
 * its own answer for an area with no pixels. Both readers check the file first and fill the
 * snapshot through takeRgbBytes at the end, so a failed read leaves it as it was. The PNG writer
 * and reader share one predictor and handle 8-bit RGB without interlacing, with zlib doing the
 * packing and the checksums.
 */
#include "snapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <zlib.h>

// Coordinates count from the same origin as left and top: with left at 100, x = 130 is column 30.
// A point outside the picture gives a default Rgb.
Rgb Snapshot::at(int x, int y) const
{
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb();
    return pixels[size_t(y) * width + x];
}

// Calls f for each pixel of the area, x1 and y1 excluded, after moving it by left and top and
// clipping it. An area wholly outside leaves the loops nothing to do.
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

// Returns -1 for an area without pixels. With an even count the upper of the two middle values is
// taken: 10, 20, 30 and 40 give 30.
int Snapshot::medianLuminance(int x0, int y0, int x1, int y1) const
{
    std::vector<int> values;
    forEachIn(*this, x0, y0, x1, y1, [&](const Rgb& p) { values.push_back(p.luminance()); });
    if (values.empty()) return -1;
    // Only the middle element has to be in its sorted place, so a full sort is not needed.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int Snapshot::darkestLuminance(int x0, int y0, int x1, int y1) const
{
    // One above the largest 8-bit luminance, and the result when the area holds no pixel.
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

// bytes must hold at least w * h * 3 values, row by row from the top. The picture's corner becomes
// the origin.
void Snapshot::takeRgbBytes(int w, int h, const std::vector<unsigned char>& bytes)
{
    left = top = 0;
    width = w;
    height = h;
    pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = Rgb{bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
}

bool Snapshot::readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
    // pixel bytes that happen to look like spaces.
    in.get();
    if (!in || magic != "P6" || w <= 0 || h <= 0 || maxValue != 255) return false;
    std::vector<unsigned char> bytes(size_t(w) * h * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    takeRgbBytes(w, h, bytes);
    return true;
}

static void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

static uint32_t bigEndianAt(const std::vector<unsigned char>& in, size_t at)
{
    return uint32_t(in[at]) << 24 | uint32_t(in[at + 1]) << 16 | uint32_t(in[at + 2]) << 8 | in[at + 3];
}

// Appends length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, hence start being taken after the length is written.
static void putChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data)
{
    putBigEndian(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian(png, uint32_t(crc32(0L, png.data() + start, uInt(png.size() - start))));
}

static const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Picks whichever of left, above and above-left is nearest to a + b - c. For a = 100, b = 120, c =
// 110 the estimate is 110 and c is returned. Ties go to a, then b; PNG fixes this order, and
// another would decode rows wrongly.
static int paeth(int a, int b, int c)
{
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// What PNG's row filter predicts a byte from: the byte to its left (a),
// above it (b) and above that one (c).
static int predicted(int filter, int a, int b, int c)
{
    switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: return paeth(a, b, c);
    default: return 0;
    }
}

// Each row takes the filter whose differences are smallest, as PNG
// encoders commonly choose, which packs the game's flat fills and straight
// lines to a few tens of kilobytes.
bool Snapshot::writePng(const std::string& path) const
{
    if (!valid()) return false;
    const size_t stride = size_t(width) * 3;
    std::vector<unsigned char> bytes(size_t(height) * stride);
    for (size_t i = 0; i < pixels.size(); i++) {
        bytes[i * 3] = (unsigned char)pixels[i].r;
        bytes[i * 3 + 1] = (unsigned char)pixels[i].g;
        bytes[i * 3 + 2] = (unsigned char)pixels[i].b;
    }
    std::vector<unsigned char> rows, filtered(stride), best(stride);
    rows.reserve(size_t(height) * (stride + 1));
    for (int y = 0; y < height; y++) {
        const unsigned char* row = &bytes[size_t(y) * stride];
        const unsigned char* above = y > 0 ? row - stride : nullptr;
        long bestCost = -1;
        int bestFilter = 0;
        for (int filter = 0; filter <= 4; filter++) {
            long cost = 0;
            for (size_t i = 0; i < stride; i++) {
                // Three bytes back is the same colour of the pixel to the left. Neighbours beyond
                // the left or top edge count as 0.
                int a = i >= 3 ? row[i - 3] : 0, b = above ? above[i] : 0, c = above && i >= 3 ? above[i - 3] : 0;
                // Differences wrap at 256: a byte of 3 predicted as 250 is stored as 9, and the
                // reader gets 9 + 250 = 259, which wraps back to 3.
                filtered[i] = (unsigned char)(row[i] - predicted(filter, a, b, c));
                // Read as signed, a stored 255 is a difference of -1 and costs 1, not 255.
                cost += std::abs((signed char)filtered[i]);
            }
            // A negative bestCost means no filter has been tried yet. On equal cost the lower
            // filter number stays.
            if (bestCost < 0 || cost < bestCost) bestCost = cost, bestFilter = filter, best = filtered;
        }
        rows.push_back((unsigned char)bestFilter);
        rows.insert(rows.end(), best.begin(), best.end());
    }
    // compressBound gives the largest size the packed data can reach; compress2 then sets
    // packedSize to the bytes used.
    std::vector<unsigned char> packed(compressBound(uLong(rows.size())));
    uLongf packedSize = uLongf(packed.size());
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, filtered rows, no interlace
    std::vector<unsigned char> png(std::begin(kPngSignature), std::end(kPngSignature));
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

bool Snapshot::readPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.begin())) return false;
    int w = 0, h = 0;
    std::vector<unsigned char> packed;
    // A chunk takes 12 bytes besides its data: four each for length, type and CRC. Types not named
    // below are stepped over.
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = bigEndianAt(file, at);
        if (at + 12 + length > file.size()) return false;
        std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        const unsigned char* data = file.data() + at + 8;
        if (type == "IHDR") {
            // The length is checked before data[8] to data[12] are read.
            if (length != 13) return false;
            w = int(bigEndianAt(file, at + 8));
            h = int(bigEndianAt(file, at + 12));
            // 8 bits, RGB, deflate, adaptive filters, no interlace.
            if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
        } else if (type == "IDAT") {
            // The packed stream may be split over several IDAT chunks, and only the joined pieces
            // can be unpacked.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // The limits come before the buffers are sized from these numbers. A size too large for int
    // has turned negative and fails here too.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    const size_t stride = size_t(w) * 3;
    std::vector<unsigned char> rows(size_t(h) * (stride + 1));
    uLongf size = uLongf(rows.size());
    // size goes in as the room available and comes out as the bytes written, so data too short for
    // the picture is refused as well as too long.
    if (uncompress(rows.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != rows.size())
        return false;
    std::vector<unsigned char> bytes(size_t(h) * stride);
    for (int y = 0; y < h; y++) {
        int filter = rows[size_t(y) * (stride + 1)];
        const unsigned char* raw = &rows[size_t(y) * (stride + 1) + 1];
        unsigned char* row = &bytes[size_t(y) * stride];
        const unsigned char* above = y > 0 ? row - stride : nullptr;
        if (filter > 4) return false;
        for (size_t i = 0; i < stride; i++) {
            int a = i >= 3 ? row[i - 3] : 0, b = above ? above[i] : 0, c = above && i >= 3 ? above[i - 3] : 0;
            // The neighbours come from row and above, which are already restored, because the
            // filter was worked out from the original bytes. Rows therefore have to be decoded
            // from the top and each from the left.
            row[i] = (unsigned char)(raw[i] + predicted(filter, a, b, c));
        }
    }
    takeRgbBytes(w, h, bytes);
    return true;
}
