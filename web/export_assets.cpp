/*
 * Runs as two independent steps that main calls in order, stopping at the first failure. The glyph
 * step gathers every requested font in memory and writes the glyph file only once all have loaded.
 * The icon step loads a BMP through SDL, converts it to packed RGB, compresses the rows with zlib
 * and assembles the PNG chunk by chunk in a byte vector before the output is opened. Failures are
 * reported on stderr and turned into the exit status.
 */
#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

#include "services/glyph_file.h"
#include "services/glyphs.h"

// What the browser build needs from the desktop at build time: the glyphs
// of the game's fonts and of the start-up question, rendered by the
// game's own glyph code from the faces the desktop game finds, and the
// window icon as a PNG for the page's favicon.
//
// Usage: export_assets GLYPH_FILE ICON_BMP FAVICON_PNG

static bool exportGlyphs(const char* path)
{
    const FaceRequest requests[] = {kLargeFace, kSmallFace, kQuestionFace};
    std::vector<StoredFont> fonts;
    for (const FaceRequest& request : requests) {
        StoredFont font;
        font.request = request;
        std::string reason;
        // One missing face ends the export, so a glyph file never goes out with only some of the
        // fonts.
        if (!loadGlyphFont(kGameFontFace, request.height, request.width, request.weight,
                           font.glyphs, reason)) {
            fprintf(stderr, "export_assets: no font for %s %d/%d/%d: %s\n", kGameFontFace,
                    request.height, request.width, request.weight, reason.c_str());
            return false;
        }
        printf("  %2d px, weight %d: %s (%s)\n", request.height, request.weight,
               font.glyphs.family.c_str(), font.glyphs.file.c_str());
        fonts.push_back(font);
    }
    std::string reason;
    if (!writeGlyphFile(path, fonts, reason)) {
        fprintf(stderr, "export_assets: %s\n", reason.c_str());
        return false;
    }
    return true;
}

// PNG integers are stored most significant byte first whatever the host order: 300 goes out as 00
// 00 01 2C.
static void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

static void putChunk(std::vector<unsigned char>& png, const char* type,
                     const std::vector<unsigned char>& data)
{
    putBigEndian(png, (uint32_t)data.size());
    // Taken after the length is appended, because a chunk's CRC covers its type and data but not
    // its length.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uLong crc = crc32(0L, png.data() + start, (uInt)(png.size() - start));
    putBigEndian(png, (uint32_t)crc);
}

// An 8-bit RGB PNG, every row unfiltered.
static bool writePng(const char* path, SDL_Surface* image)
{
    // On a little-endian host these masks put red in the first byte of each pixel, the order PNG
    // expects.
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 24, 0x0000ff,
                                            0x00ff00, 0xff0000, 0);
    if (!rgb || SDL_BlitSurface(image, nullptr, rgb, nullptr) < 0) {
        SDL_FreeSurface(rgb);
        return false;
    }
    std::vector<unsigned char> rows;
    for (int y = 0; y < rgb->h; y++) {
        // Each PNG row starts with a filter type byte, 0 for none; a 32x32 image thus gives 32 *
        // (1 + 96) = 3104 bytes.
        rows.push_back(0);
        // Step by pitch, not w * 3, since SDL may pad rows: 33 pixels take 99 bytes but can occupy
        // 100.
        const unsigned char* row = (const unsigned char*)rgb->pixels + y * rgb->pitch;
        rows.insert(rows.end(), row, row + rgb->w * 3);
    }
    std::vector<unsigned char> packed(compressBound((uLong)rows.size()));
    // Holds the buffer's capacity going in and the compressed length coming out, hence the resize
    // below.
    uLongf packedSize = (uLongf)packed.size();
    bool ok = compress2(packed.data(), &packedSize, rows.data(), (uLong)rows.size(), 9) == Z_OK;
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBigEndian(header, (uint32_t)rgb->w);
    putBigEndian(header, (uint32_t)rgb->h);
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter, no interlace
    SDL_FreeSurface(rgb);

    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> png(signature, signature + sizeof signature);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});

    FILE* out = fopen(path, "wb");
    if (!out) return false;
    ok = ok && fwrite(png.data(), 1, png.size(), out) == png.size();
    // fclose comes first so the file is closed even after a failed write, and its result counts
    // because buffered data may only reach the disk here.
    return fclose(out) == 0 && ok;
}

static bool exportFavicon(const char* bmp, const char* png)
{
    SDL_Surface* icon = SDL_LoadBMP(bmp);
    if (!icon) {
        fprintf(stderr, "export_assets: cannot load %s: %s\n", bmp, SDL_GetError());
        return false;
    }
    bool ok = writePng(png, icon);
    SDL_FreeSurface(icon);
    if (!ok) fprintf(stderr, "export_assets: cannot write %s\n", png);
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: export_assets GLYPH_FILE ICON_BMP FAVICON_PNG\n");
        return 2;
    }
    // Exit status 1 means an export failed, 2 a wrong argument count.
    if (!exportGlyphs(argv[1])) return 1;
    if (!exportFavicon(argv[2], argv[3])) return 1;
    return 0;
}
