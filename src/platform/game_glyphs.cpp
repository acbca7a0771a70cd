#include "platform/glyph_bytes.h"
#include "platform/glyph_file.h"
#include "platform/glyphs.h"

// Reading a font from the bytes in memory takes well under a millisecond,
// so each caller reads its own when it needs it.
bool gameGlyphFont(FaceRequest request, GlyphFont& out, std::string& reason)
{
    return readGlyphBytes(kGlyphFileBytes, kGlyphFileSize, "the game's glyph file", request, out,
                          reason);
}
