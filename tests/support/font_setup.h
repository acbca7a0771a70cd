#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/glyphs.h"

// Private fontconfig set-ups, for running the build's glyph renderer (and
// the game, which must not care) as on a machine with other fonts
// installed. Each keeps the system's own rules (aliases such as
// "sans-serif", weights, substitutions) and scans only the folders named.

// The folder the renderer itself adds for the faces the game's texts were
// laid out with; a set-up that stands for a machine without them hides it.
extern const char* const kDesignFontFolder;
// Debian's DejaVu fonts, which every desktop has.
extern const char* const kDejaVuFolder;

// The machines the font tests stand for: this one as it is, one that has
// only DejaVu, and one without any font.
enum class Fonts { System, DejaVuOnly, NoFonts };

// Writes dir/fonts.conf scanning the folders, with its cache in dir, and
// hiding kDesignFontFolder unless it is one of them; returns its path.
std::string writeFontConfig(const std::string& dir, const std::vector<std::string>& folders);

// Points FONTCONFIG_FILE at a set-up for this process and the processes it
// starts, and back to the system's when it goes.
class FontConfigScope {
public:
    explicit FontConfigScope(const std::string& file);
    ~FontConfigScope();
    FontConfigScope(const FontConfigScope&) = delete;
    FontConfigScope& operator=(const FontConfigScope&) = delete;

private:
    bool hadValue = false;
    std::string previous;
};

// The fonts of one of the machines for as long as it lives: this machine's
// own, or a private set-up (with only DejaVu, or with nothing) in a folder
// of its own, removed again at the end.
class MachineFonts {
public:
    MachineFonts() = default;
    ~MachineFonts();
    MachineFonts(const MachineFonts&) = delete;
    MachineFonts& operator=(const MachineFonts&) = delete;

    // False when the private set-up cannot be written.
    bool use(Fonts fonts);

private:
    std::string dir;
    std::unique_ptr<FontConfigScope> scope;
};

// The cases the font tests run for: each machine with fonts, with the
// family the game's font request finds there and the files of its regular
// and bold faces.
class FontsCase {
public:
    const char* name;
    Fonts fonts;
    const char* family;
    const char* regularFile;
    const char* boldFile;
};

extern const FontsCase kFontsCases[2];

void PrintTo(const FontsCase& c, std::ostream* os);
std::string fontsCaseName(const ::testing::TestParamInfo<FontsCase>& info);

// The pixels the pen moves on over the text.
int advanceOf(const GlyphFont& font, const std::string& text);

// The first and last columns a text inks when drawn from x, as the glyph
// bitmaps give them (a pixel is inked at half coverage or more); -1 for
// both when nothing is inked.
class InkSpan {
public:
    int left = -1;
    int right = -1;
};

InkSpan inkOf(const GlyphFont& font, const std::string& text, int x);
