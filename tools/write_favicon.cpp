/*
 * Loads a BMP through SDL and writes the PNG container by hand, with zlib supplying the
 * compression and the checksums. The pixels are first blitted to a 24-bit surface, so the rest
 * deals with one layout whatever the BMP's depth. The whole PNG is built in memory before the
 * output file is opened. The exit status is 0 on success, 1 on failure and 2 for a wrong argument
 * count.
 */
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <zlib.h>

// The browser build's favicon: the window icon, as a PNG.
//
// Usage: write_favicon ICON_BMP FAVICON_PNG

static void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    // PNG stores integers high byte first: 32 goes out as 00 00 00 20.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

static void putChunk(std::vector<unsigned char>& png, const char* type,
                     const std::vector<unsigned char>& data)
{
    putBigEndian(png, (uint32_t)data.size());
    // The CRC covers the type and the data but not the length, so it starts here, after the
    // length.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uLong crc = crc32(0L, png.data() + start, (uInt)(png.size() - start));
    putBigEndian(png, (uint32_t)crc);
}

// An 8-bit RGB PNG, every row unfiltered.
static bool writePng(const char* path, SDL_Surface* image)
{
    // On a little-endian machine these masks put the bytes in memory as R, G, B, the order PNG
    // wants.
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 24, 0x0000ff,
                                            0x00ff00, 0xff0000, 0);
    if (!rgb || SDL_BlitSurface(image, nullptr, rgb, nullptr) < 0) {
        SDL_FreeSurface(rgb);
        return false;
    }
    std::vector<unsigned char> rows;
    for (int y = 0; y < rgb->h; y++) {
        // Each row starts with its filter type, 0 for none.
        rows.push_back(0);
        // Rows are stepped by pitch, since SDL may pad them beyond w * 3 bytes.
        const unsigned char* row = (const unsigned char*)rgb->pixels + y * rgb->pitch;
        rows.insert(rows.end(), row, row + rgb->w * 3);
    }
    std::vector<unsigned char> packed(compressBound((uLong)rows.size()));
    uLongf packedSize = (uLongf)packed.size();
    bool ok = compress2(packed.data(), &packedSize, rows.data(), (uLong)rows.size(), 9) == Z_OK;
    // compressBound gave the worst case; compress2 set packedSize to the bytes really used.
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
    // Closing flushes buffered bytes, so a full disk may show only here.
    return fclose(out) == 0 && ok;
}

static bool exportFavicon(const char* bmp, const char* png)
{
    SDL_Surface* icon = SDL_LoadBMP(bmp);
    if (!icon) {
        fprintf(stderr, "write_favicon: cannot load %s: %s\n", bmp, SDL_GetError());
        return false;
    }
    bool ok = writePng(png, icon);
    SDL_FreeSurface(icon);
    if (!ok) fprintf(stderr, "write_favicon: cannot write %s\n", png);
    return ok;
}

int main(int argc, char** argv)
{
    if (argc == 3) return exportFavicon(argv[1], argv[2]) ? 0 : 1;
    fprintf(stderr, "usage: write_favicon ICON_BMP FAVICON_PNG\n");
    return 2;
}
