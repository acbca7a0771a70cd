#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// A file of rasterised fonts: the glyphs of each font the game draws, with
// the request that made them. The build renders them once (tools/) and
// compiles the file's bytes into the game, so Linux and the browser draw
// the same widths and ink bit for bit and neither looks for fonts at run
// time.
class StoredFont {
public:
    FaceRequest request;
    GlyphFont glyphs;
};

// False, with the reason, when the file cannot be written.
bool writeGlyphFile(const char* path, const std::vector<StoredFont>& fonts, std::string& reason);

// The font stored for that request. False, with the reason, when the file
// cannot be read, is damaged or holds no such font.
bool readGlyphFile(const char* path, FaceRequest request, GlyphFont& out, std::string& reason);

// The same from the file's bytes in memory; name is what the reason calls
// them.
bool readGlyphBytes(const unsigned char* bytes, size_t size, const char* name, FaceRequest request,
                    GlyphFont& out, std::string& reason);
