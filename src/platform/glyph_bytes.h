#pragma once

#include <cstddef>

// The glyph file of the game's fonts as the build wrote it, compiled into
// the game: the build's render_glyphs generates the source that defines
// these.
extern const unsigned char kGlyphFileBytes[];
extern const size_t kGlyphFileSize;
