#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "platform/web/gl_layer.h"

// The text's bitmaps, as glBitmap and the display lists give them: kept in
// one alpha texture (the atlas) and drawn as quads on whole pixels, so
// their ink is the desktop's to the pixel; a picture drawn at another
// scale takes its texts from the same texture, sampled linearly as the
// desktop's full screen samples them.

static uint64_t hashBits(int width, int rows, const std::vector<unsigned char>& bits)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    mix((uint64_t)width);
    mix((uint64_t)rows);
    for (unsigned char c : bits) mix(c);
    return h;
}

// Where the bitmap sits in the atlas, uploading it (one byte a pixel) the
// first time; a bordered one takes a clear texel more on every side. A
// texel's gap is left after each bitmap and each shelf. When the atlas is
// full it starts over, cleared: what the batch still draws from it is
// drawn first.
static const AtlasPlace& atlasPlace(const StoredBitmap& b, bool bordered)
{
    auto range = gGl.atlas.equal_range(b.key);
    for (auto it = range.first; it != range.second; ++it) {
        const AtlasPlace& p = it->second;
        if (p.width == b.width && p.rows == b.rows && p.bordered == bordered && p.bits == b.bits) return p;
    }

    const int border = bordered ? 1 : 0;
    const int width = b.width + 2 * border, rows = b.rows + 2 * border;
    if (gGl.shelfX + width > kAtlasSide) {
        gGl.shelfX = 0;
        gGl.shelfY += gGl.shelfHeight;
        gGl.shelfHeight = 0;
    }
    if (gGl.shelfY + rows > kAtlasSide) {
        flushBatch();
        gGl.atlas.clear();
        gGl.shelfX = gGl.shelfY = gGl.shelfHeight = 0;
        webglAtlasClear();
    }
    AtlasPlace place;
    place.x = gGl.shelfX;
    place.y = gGl.shelfY;
    place.width = b.width;
    place.rows = b.rows;
    place.bordered = bordered;
    place.bits = b.bits;
    int rowBytes = (b.width + 7) / 8;
    std::vector<unsigned char> ink((size_t)width * rows, 0);
    for (int row = 0; row < b.rows; row++)
        for (int column = 0; column < b.width; column++) {
            bool on = b.bits[(size_t)row * rowBytes + (column >> 3)] & (0x80 >> (column & 7));
            ink[(size_t)(row + border) * width + column + border] = on ? 255 : 0;
        }
    webglAtlasUpload(place.x, place.y, width, rows, ink.data());
    gGl.shelfX += width + 1;
    if (rows + 1 > gGl.shelfHeight) gGl.shelfHeight = rows + 1;
    return gGl.atlas.emplace(b.key, place)->second;
}

// The bitmap's pixels lie on whole window pixels from the raster position
// less its origin, rounded down, as OpenGL places them. A raster position
// a hair below a whole pixel (the projection's factors are not exact in
// float) counts as that pixel, as the desktop's renderer counts it.
const float kBitmapEpsilon = 0.0001f;   // px

void drawBitmap(const StoredBitmap& b)
{
    if (!gGl.rasterValid) return;
    if (b.width > 0 && b.rows > 0 && b.width <= kAtlasSide && b.rows <= kAtlasSide) {
        const AtlasPlace& place = atlasPlace(b, false);
        float x0 = std::floor(gGl.rasterX + kBitmapEpsilon - b.xOrigin);
        float y0 = std::floor(gGl.rasterY + kBitmapEpsilon - b.yOrigin);
        float x1 = x0 + (float)b.width, y1 = y0 + (float)b.rows;
        const float side = (float)kAtlasSide;
        float u0 = place.x / side, v0 = place.y / side;
        float u1 = (place.x + b.width) / side, v1 = (place.y + b.rows) / side;
        const float* c = gGl.rasterColor;
        batchRect(x0, y0, x1, y1, c, u0, v0, u1, v1, 0, 0, CoverBitmap);
    }
    gGl.rasterX += b.xMove;
    gGl.rasterY += b.yMove;
}

// Rows of bits from the bottom up, each padded to `alignment` bytes, as
// kept: packed into whole bytes, the bits past the width cleared, hashed.
StoredBitmap storedBitmap(int width, int rows, const unsigned char* bits, int alignment)
{
    StoredBitmap b;
    b.width = width > 0 ? width : 0;
    b.rows = rows > 0 ? rows : 0;
    if (bits && b.width > 0 && b.rows > 0) {
        int tight = (b.width + 7) / 8;
        int rowBytes = (tight + alignment - 1) / alignment * alignment;
        b.bits.resize((size_t)tight * b.rows);
        for (int row = 0; row < b.rows; row++)
            memcpy(&b.bits[(size_t)row * tight], bits + (size_t)row * rowBytes, (size_t)tight);
        if (b.width % 8)
            for (int row = 0; row < b.rows; row++)
                b.bits[(size_t)row * tight + tight - 1] &= (unsigned char)(0xff00 >> (b.width % 8));
        b.key = hashBits(b.width, b.rows, b.bits);
    }
    return b;
}

// The bitmap's quad spans its place widened by the clear texel all round,
// in the picture's units through the matrices, and each of its fragments
// samples the atlas where that point of the bitmap lies, as the desktop
// draws a scaled text.
void drawSmoothedBitmap(int width, int rows, const unsigned char* bits, int left, int top)
{
    StoredBitmap b = storedBitmap(width, rows, bits, 4);
    if (b.bits.empty() || b.width + 2 > kAtlasSide || b.rows + 2 > kAtlasSide) return;
    const AtlasPlace& place = atlasPlace(b, true);
    float x0, y0, x1, y1;
    toWindow((float)left - 1.0f, (float)(top + rows) + 1.0f, 0.0f, x0, y0);
    toWindow((float)(left + width) + 1.0f, (float)top - 1.0f, 0.0f, x1, y1);
    float u0 = (float)place.x, v0 = (float)place.y;
    float u1 = u0 + (float)(b.width + 2), v1 = v0 + (float)(b.rows + 2);
    float c[4];
    for (int i = 0; i < 4; i++) c[i] = clamp01(gGl.color[i]);
    batchRect(x0, y0, x1, y1, c, u0, v0, u1, v1, 0, 0, CoverSmoothedBitmap);
}
