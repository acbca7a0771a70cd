#include <cstdio>
#include <string>
#include <vector>

#include "face_render.h"
#include "platform/glyph_file.h"
#include "platform/glyphs.h"

// What the game takes from the build machine: the glyphs of its two fonts
// and of the start-up question (at three sizes), rendered from the face the texts are
// designed in (or the face fontconfig gives in its place), written as the
// glyph file and as a C++ source holding the file's bytes, which every
// build of the game compiles in.
//
// Usage: render_glyphs GLYPH_FILE GLYPH_SOURCE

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
                    "render_glyphs: no font for %s %d/%d/%d: %s (the build renders the game's "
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
    fprintf(out, "// Written by render_glyphs from the glyph file of the build.\n"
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
        fprintf(stderr, "render_glyphs: %s\n", reason.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!readBytes(file, bytes)) {
        fprintf(stderr, "render_glyphs: cannot read %s back\n", file);
        return false;
    }
    if (!writeByteSource(source, bytes)) {
        fprintf(stderr, "render_glyphs: cannot write %s\n", source);
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc == 3) return exportGlyphs(argv[1], argv[2]) ? 0 : 1;
    fprintf(stderr, "usage: render_glyphs GLYPH_FILE GLYPH_SOURCE\n");
    return 2;
}
