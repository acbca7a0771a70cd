/*
 * Stores rasterised fonts in one binary file and reads back the one that matches a request.
 * Writing and reading go through the fields in the same order, so a change to one side needs the
 * same change in the other. The reader walks the fonts from the start, checking counts and sizes
 * as it goes, and stops at the first match. Both directions report failure by returning false with
 * a reason.
 */
#include "services/glyph_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>

// The layout: a line naming the format, the number of fonts, then each font
// as its request, ascent and descent, family and file name, and its 96
// glyphs (size, offsets, advance and the coverage bytes). Numbers are
// 32-bit little-endian; a string is its length and its bytes.
static const char kMagic[] = "glidonaut glyphs 1\n";
const uint32_t kMostFonts = 16;
const int32_t kLargestSide = 1024;   // px; far above any glyph of the game's sizes

// Lets a File close itself on every early return. unique_ptr does not call it for a null pointer,
// so a failed fopen is harmless here.
class FileCloser {
public:
    void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Shifting the unsigned value fixes the byte order whatever the machine's own: -12 becomes
// 0xFFFFFFF4 and is written as F4 FF FF FF.
static void putNumber(FILE* f, int32_t value)
{
    uint32_t u = (uint32_t)value;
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
    // The size less one leaves out the string's closing zero, which the reader does not expect
    // either.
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
            // No length is stored for the coverage: the reader takes width * rows bytes, so the
            // vector must hold exactly that many or all that follows is misread.
            if (!g.coverage.empty()) fwrite(g.coverage.data(), 1, g.coverage.size(), f.get());
        }
    }
    // Buffered bytes may reach the disk only in fclose, so its result counts as well. release()
    // gives up ownership first, so that the file is not closed twice.
    if (ferror(f.get()) || fclose(f.release()) != 0) {
        reason = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

// Reads numbers and strings from a file it does not own. Once ok turns false it stays false and
// each later number is 0, so a caller can read several fields and check once at the end.
class Reader {
public:
    FILE* f;
    bool ok = true;

    int32_t number()
    {
        unsigned char b[4];
        if (fread(b, 1, 4, f) != 4) ok = false;
        if (!ok) return 0;
        return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                         (uint32_t)b[3] << 24);
    }
    std::string string()
    {
        int32_t size = number();
        // The limit is tested before the allocation, so a damaged length cannot ask for a huge
        // string.
        if (!ok || size < 0 || size > 4096) {
            ok = false;
            return std::string();
        }
        std::string s((size_t)size, '\0');
        if (size > 0 && fread(&s[0], 1, (size_t)size, f) != (size_t)size) ok = false;
        return s;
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
    // With both sides at most 1024, this is at most 1 MB. A glyph without ink, such as a space,
    // has size 0 and reads nothing more.
    g.coverage.resize((size_t)g.width * g.rows);
    if (!g.coverage.empty() && fread(g.coverage.data(), 1, g.coverage.size(), in.f) != g.coverage.size())
        return false;
    return true;
}

bool readGlyphFile(const char* path, FaceRequest request, GlyphFont& out, std::string& reason)
{
    File f(fopen(path, "rb"));
    if (!f) {
        reason = std::string("cannot open ") + path;
        return false;
    }
    char magic[sizeof kMagic - 1];
    if (fread(magic, 1, sizeof magic, f.get()) != sizeof magic ||
        std::string(magic, sizeof magic) != kMagic) {
        reason = std::string(path) + " is not a glyph file";
        return false;
    }
    Reader in{f.get()};
    int32_t count = in.number();
    if (!in.ok || count < 0 || (uint32_t)count > kMostFonts) {
        reason = std::string(path) + " is damaged";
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
        // After the first glyph that fails, the rest are skipped.
        for (GlyphBitmap& g : font.glyphs) ok = ok && readGlyph(in, g);
        if (!ok) {
            reason = std::string(path) + " is damaged";
            return false;
        }
        // Fonts vary in length and have no index, so each one ahead of the match is read in full
        // to reach the next. out is written only here and stays untouched on failure.
        if (stored.height == request.height && stored.width == request.width &&
            stored.weight == request.weight) {
            out = font;
            return true;
        }
    }
    reason = std::string(path) + " holds no font of that size and weight";
    return false;
}
