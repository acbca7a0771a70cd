#include "services/glyph_file.h"
#include "services/glyphs.h"

// In the browser there are no system fonts to find: the glyphs come from
// the file that the build made on the desktop with the game's own glyph
// code, so every width and every inked pixel is the desktop's.
const char* const kGlyphFile = "data/glyphs";

bool loadGlyphFont(const char* face, int height, int width, int weight, GlyphFont& out,
                   std::string& reason)
{
    (void)face;
    FaceRequest request = {height, width, weight};
    return readGlyphFile(kGlyphFile, request, out, reason);
}
