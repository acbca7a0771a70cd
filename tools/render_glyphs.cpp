#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

#include "face_render.h"
#include "platform/glyph_file.h"
#include "platform/glyphs.h"

// What the game takes from the build machine: the glyphs of its two fonts
// and of the start-up question (at three sizes), rendered from the face the texts are
// designed in (or the face fontconfig gives in its place), written as the
// glyph file and as a C++ source holding the file's bytes, which every
// build of the game compiles in; and, for the browser build, the window
// icon as a PNG for the page's favicon.
//
// Usage: export_assets glyphs GLYPH_FILE GLYPH_SOURCE
//        export_assets favicon ICON_BMP FAVICON_PNG

static bool renderGlyphs(std::vector<StoredFont>& fonts)
{
    const FaceRequest requests[] = {kLargeFace, kSmallFace, kQuestionFace, kQuestionFaceTwice,
                                    kQuestionFaceThrice};
    for (const FaceRequest& request : requests) {
        StoredFont font;
        font.request = request;
        std::string reason;
        if (!renderGlyphFont(kGameFontFace, request, font.glyphs, reason)) {
            fprintf(stderr,
                    "export_assets: no font for %s %d/%d/%d: %s (the build renders the game's "
                    "text from an installed face: Wine's Tahoma from fonts-wine, or DejaVu Sans "
                    "from fonts-dejavu-core)\n",
                    kGameFontFace, request.height, request.width, request.weight, reason.c_str());
            return false;
        }
        printf("  %2d px, weight %d: %s (%s)\n", request.height, request.weight,
               font.glyphs.family.c_str(), font.glyphs.file.c_str());
        fonts.push_back(font);
    }
    return true;
}

static bool readBytes(const char* path, std::vector<unsigned char>& bytes)
{
    FILE* in = fopen(path, "rb");
    if (!in) return false;
    unsigned char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof block, in)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    bool ok = !ferror(in);
    fclose(in);
    return ok;
}

// The file's bytes as an array the game links, sixteen to a line. The
// source is written beside its final name and renamed into place, so that
// a build stopped half way leaves no half array for the next to compile.
static bool writeByteSource(const char* path, const std::vector<unsigned char>& bytes)
{
    std::string partial = std::string(path) + ".partial";
    FILE* out = fopen(partial.c_str(), "w");
    if (!out) return false;
    fprintf(out, "// Written by export_assets from the glyph file of the build.\n"
                 "#include \"platform/glyph_bytes.h\"\n\n"
                 "extern const unsigned char kGlyphFileBytes[] = {\n");
    for (size_t i = 0; i < bytes.size(); i++)
        fprintf(out, "%s0x%02x,%s", i % 16 == 0 ? "    " : "", bytes[i],
                i % 16 == 15 || i + 1 == bytes.size() ? "\n" : " ");
    fprintf(out, "};\nextern const size_t kGlyphFileSize = sizeof kGlyphFileBytes;\n");
    bool ok = !ferror(out);
    ok = fclose(out) == 0 && ok;
    return ok && rename(partial.c_str(), path) == 0;
}

static bool exportGlyphs(const char* file, const char* source)
{
    std::vector<StoredFont> fonts;
    if (!renderGlyphs(fonts)) return false;
    std::string reason;
    if (!writeGlyphFile(file, fonts, reason)) {
        fprintf(stderr, "export_assets: %s\n", reason.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!readBytes(file, bytes)) {
        fprintf(stderr, "export_assets: cannot read %s back\n", file);
        return false;
    }
    if (!writeByteSource(source, bytes)) {
        fprintf(stderr, "export_assets: cannot write %s\n", source);
        return false;
    }
    return true;
}

static void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

static void putChunk(std::vector<unsigned char>& png, const char* type,
                     const std::vector<unsigned char>& data)
{
    putBigEndian(png, (uint32_t)data.size());
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uLong crc = crc32(0L, png.data() + start, (uInt)(png.size() - start));
    putBigEndian(png, (uint32_t)crc);
}

// An 8-bit RGB PNG, every row unfiltered.
static bool writePng(const char* path, SDL_Surface* image)
{
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 24, 0x0000ff,
                                            0x00ff00, 0xff0000, 0);
    if (!rgb || SDL_BlitSurface(image, nullptr, rgb, nullptr) < 0) {
        SDL_FreeSurface(rgb);
        return false;
    }
    std::vector<unsigned char> rows;
    for (int y = 0; y < rgb->h; y++) {
        rows.push_back(0);
        const unsigned char* row = (const unsigned char*)rgb->pixels + y * rgb->pitch;
        rows.insert(rows.end(), row, row + rgb->w * 3);
    }
    std::vector<unsigned char> packed(compressBound((uLong)rows.size()));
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
    std::string what = argc == 4 ? argv[1] : "";
    if (what == "glyphs") return exportGlyphs(argv[2], argv[3]) ? 0 : 1;
    if (what == "favicon") return exportFavicon(argv[2], argv[3]) ? 0 : 1;
    fprintf(stderr, "usage: export_assets glyphs GLYPH_FILE GLYPH_SOURCE\n"
                    "       export_assets favicon ICON_BMP FAVICON_PNG\n");
    return 2;
}
