#include "services/glyph_bytes.h"
#include "services/glyph_file.h"
#include "services/glyphs.h"

// Reading a font from the bytes in memory takes well under a millisecond,
// so each caller reads its own when it needs it.
bool gameGlyphFont(FaceRequest request, GlyphFont& out, std::string& reason)
{
    return readGlyphBytes(kGlyphFileBytes, kGlyphFileSize, "the game's glyph file", request, out,
                          reason);
}
