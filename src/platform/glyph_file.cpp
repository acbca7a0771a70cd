/*
 * Stores rasterised fonts as one flat run of bytes and finds one of them again by its request.
 * Writing and reading go through the same fields in the same order with no offsets or tags between
 * them, so a change to one side needs the same change on the other, and files written before it no
 * longer read correctly. A file on disk is loaded whole and then parsed by the same code as bytes
 * already in memory.
 */
#include "platform/glyph_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>

// The layout: a line naming the format, the number of fonts, then each font
// as its request, ascent and descent, family and file name, and its 96
// glyphs (size, offsets, advance and the coverage bytes). Numbers are
// 32-bit little-endian; a string is its length and its bytes.
static const char kMagic[] = "glidonaut glyphs 1\n";
// Checked on reading: a file that counts 17 fonts is refused as damaged.
const uint32_t kMostFonts = 16;
const int32_t kLargestSide = 1024;   // px; far above any glyph of the game's sizes

class FileCloser {
public:
    void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

static void putNumber(FILE* f, int32_t value)
{
    uint32_t u = (uint32_t)value;
    // Shifting the unsigned value puts the low byte first whatever the machine's own byte order:
    // -2 is written as FE FF FF FF.
    unsigned char bytes[4] = {(unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16),
                              (unsigned char)(u >> 24)};
    fwrite(bytes, 1, 4, f);
}

static void putString(FILE* f, const std::string& s)
{
    putNumber(f, (int32_t)s.size());
    fwrite(s.data(), 1, s.size(), f);
}

bool writeGlyphFile(const char* path, const std::vector<StoredFont>& fonts, std::string& reason)
{
    File f(fopen(path, "wb"));
    if (!f) {
        reason = std::string("cannot write ") + path;
        return false;
    }
    // sizeof counts the terminating zero, which stays out of the file: 19 bytes are written, not
    // 20.
    fwrite(kMagic, 1, sizeof kMagic - 1, f.get());
    putNumber(f.get(), (int32_t)fonts.size());
    for (const StoredFont& font : fonts) {
        putNumber(f.get(), font.request.height);
        putNumber(f.get(), font.request.width);
        putNumber(f.get(), font.request.weight);
        putNumber(f.get(), font.glyphs.ascent);
        putNumber(f.get(), font.glyphs.descent);
        putString(f.get(), font.glyphs.family);
        putString(f.get(), font.glyphs.file);
        for (const GlyphBitmap& g : font.glyphs.glyphs) {
            putNumber(f.get(), g.width);
            putNumber(f.get(), g.rows);
            putNumber(f.get(), g.left);
            putNumber(f.get(), g.top);
            putNumber(f.get(), g.advance);
            // The byte count is not stored. The reader works it out as width times rows, so
            // coverage must hold exactly that many bytes or everything after it shifts.
            if (!g.coverage.empty()) fwrite(g.coverage.data(), 1, g.coverage.size(), f.get());
        }
    }
    // The stream remembers an earlier failed write, so one test here covers them all. Closing
    // flushes what is still buffered and can fail too; release() gives up ownership first, so the
    // file is not closed twice.
    if (ferror(f.get()) || fclose(f.release()) != 0) {
        reason = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

// Reads numbers, strings and bytes off the file's bytes; any read past
// their end leaves ok false from then on.
class Reader {
public:
    const unsigned char* at;
    size_t left;
    bool ok = true;

    const unsigned char* take(size_t size)
    {
        // Comparing with what is left avoids forming a pointer past the end. A size of 0 passes
        // and returns the current position, not null, which lets an empty glyph through readGlyph.
        if (!ok || size > left) {
            ok = false;
            return nullptr;
        }
        const unsigned char* taken = at;
        at += size;
        left -= size;
        return taken;
    }
    int32_t number()
    {
        const unsigned char* b = take(4);
        // 0 is also a valid number, so callers tell failure by ok.
        if (!b) return 0;
        return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                         (uint32_t)b[3] << 24);
    }
    std::string string()
    {
        int32_t size = number();
        // A negative length would become a huge size_t in the cast below.
        if (!ok || size < 0 || size > 4096) {
            ok = false;
            return std::string();
        }
        const unsigned char* bytes = take((size_t)size);
        return bytes ? std::string((const char*)bytes, (size_t)size) : std::string();
    }
};

// Every size is checked before it is used, so that a damaged file is
// refused rather than read past its end.
static bool readGlyph(Reader& in, GlyphBitmap& g)
{
    g.width = in.number();
    g.rows = in.number();
    g.left = in.number();
    g.top = in.number();
    g.advance = in.number();
    if (!in.ok || g.width < 0 || g.rows < 0 || g.width > kLargestSide || g.rows > kLargestSide)
        return false;
    // With both sides at most 1024, the product is at most 1,048,576 and cannot overflow.
    size_t size = (size_t)g.width * g.rows;
    const unsigned char* coverage = in.take(size);
    if (!coverage) return false;
    g.coverage.assign(coverage, coverage + size);
    return true;
}

bool readGlyphBytes(const unsigned char* bytes, size_t size, const char* name, FaceRequest request,
                    GlyphFont& out, std::string& reason)
{
    Reader in{bytes, size};
    const unsigned char* magic = in.take(sizeof kMagic - 1);
    if (!magic || std::string((const char*)magic, sizeof kMagic - 1) != kMagic) {
        reason = std::string(name) + " is not a glyph file";
        return false;
    }
    int32_t count = in.number();
    if (!in.ok || count < 0 || (uint32_t)count > kMostFonts) {
        reason = std::string(name) + " is damaged";
        return false;
    }
    for (int32_t i = 0; i < count; i++) {
        FaceRequest stored;
        stored.height = in.number();
        stored.width = in.number();
        stored.weight = in.number();
        GlyphFont font;
        font.ascent = in.number();
        font.descent = in.number();
        font.family = in.string();
        font.file = in.string();
        bool ok = in.ok;
        // Fonts that do not match are parsed as well, because their length is known only by
        // reading through them. After the first bad glyph the rest are skipped.
        for (GlyphBitmap& g : font.glyphs) ok = ok && readGlyph(in, g);
        if (!ok) {
            reason = std::string(name) + " is damaged";
            return false;
        }
        if (stored.height == request.height && stored.width == request.width &&
            stored.weight == request.weight) {
            // out is written only here, so a failure leaves it as it was. The first match wins,
            // and bytes after it are not examined.
            out = font;
            return true;
        }
    }
    reason = std::string(name) + " holds no font of that size and weight";
    return false;
}

bool readGlyphFile(const char* path, FaceRequest request, GlyphFont& out, std::string& reason)
{
    File f(fopen(path, "rb"));
    if (!f) {
        reason = std::string("cannot open ") + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    // fread returns 0 both at the end and on an error; ferror below tells them apart.
    for (size_t got; (got = fread(block, 1, sizeof block, f.get())) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    if (ferror(f.get())) {
        reason = std::string("cannot read ") + path;
        return false;
    }
    return readGlyphBytes(bytes.data(), bytes.size(), path, request, out, reason);
}
