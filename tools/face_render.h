#pragma once

#include <string>

#include "platform/glyphs.h"

// The build's renderer of the game's glyphs: a system font face found by
// name through fontconfig (its best match, as a desktop's font matching
// would pick, with Wine's Tahoma folder added) and rasterised with
// FreeType at the request's cell height, average character width and
// weight. The game itself never calls it: render_glyphs writes what it
// renders into the glyph file compiled into the game.
//
// False, with the reason, when no face can be found or loaded.
bool renderGlyphFont(const char* face, FaceRequest request, GlyphFont& out, std::string& reason);
