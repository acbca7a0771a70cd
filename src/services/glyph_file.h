#pragma once

#include <string>
#include <vector>

#include "services/glyphs.h"

// A file of rasterised fonts, for a platform that cannot find and render
// faces itself (the browser has no fontconfig): the glyphs of each font as
// the desktop game renders them, with the request that made them, so the
// text there has the desktop's widths and ink bit for bit.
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
