/*
 * Builds private fontconfig set-ups and measures texts from glyph bitmaps. MachineFonts makes a
 * temporary folder, has a configuration written into it and holds a FontConfigScope that points
 * FONTCONFIG_FILE there; its end undoes both. The variable belongs to the whole process, so scopes
 * that overlap must end in the reverse order of their start. The measuring functions walk a text
 * glyph by glyph.
 */
#include "font_setup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

const char* const kDesignFontFolder = "/usr/share/wine/fonts";
const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

std::string writeFontConfig(const std::string& dir, const std::vector<std::string>& folders)
{
    std::string path = dir + "/fonts.conf";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& folder : folders) out << "  <dir>" << folder << "</dir>\n";
    out << "  <cachedir>" << dir << "/font-cache</cachedir>\n";
    // Naming no folder is not enough to hide these faces, since the renderer adds their folder
    // itself; the glob rejects the files wherever the folder comes from.
    if (std::find(folders.begin(), folders.end(), kDesignFontFolder) == folders.end())
        out << "  <selectfont><rejectfont><glob>" << kDesignFontFolder
            << "/*</glob></rejectfont></selectfont>\n";
    out << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    return path;
}

FontConfigScope::FontConfigScope(const std::string& file)
{
    const char* value = getenv("FONTCONFIG_FILE");
    // Kept apart from the text, so that a variable set to nothing is told from one not set at all.
    hadValue = value != nullptr;
    if (value) previous = value;
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
}

FontConfigScope::~FontConfigScope()
{
    if (hadValue)
        setenv("FONTCONFIG_FILE", previous.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
}

MachineFonts::~MachineFonts()
{
    // The variable is put back first, so that it never names a file already removed.
    scope.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
}

bool MachineFonts::use(Fonts fonts)
{
    if (fonts == Fonts::System) return true;
    std::string pattern = (std::filesystem::temp_directory_path() / "glidonaut-fonts-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    // Set only once mkdtemp has made the folder, so a failed start leaves the destructor nothing
    // to remove.
    dir = pattern;
    std::vector<std::string> folders;
    if (fonts == Fonts::DejaVuOnly) folders.push_back(kDejaVuFolder);
    scope.reset(new FontConfigScope(writeFontConfig(dir, folders)));
    return true;
}

const FontsCase kFontsCases[2] = {
    {"WithWineFonts", Fonts::System, "Tahoma", "tahoma.ttf", "tahomabd.ttf"},
    {"DejaVuOnly", Fonts::DejaVuOnly, "DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};

void PrintTo(const FontsCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string fontsCaseName(const ::testing::TestParamInfo<FontsCase>& info)
{
    return info.param.name;
}

int advanceOf(const GlyphFont& font, const std::string& text)
{
    int width = 0;
    // Glyphs are stored from the space on: 'A' (65) is entry 33. The text must hold no character
    // below 32.
    for (char c : text) width += font.glyphs[c - 32].advance;
    return width;
}

InkSpan inkOf(const GlyphFont& font, const std::string& text, int x)
{
    InkSpan span;
    for (char c : text) {
        const GlyphBitmap& glyph = font.glyphs[c - 32];
        for (int row = 0; row < glyph.rows; row++)
            for (int column = 0; column < glyph.width; column++) {
                if (glyph.coverage[size_t(row) * glyph.width + column] < 128) continue;
                // With the pen at 10, a left bearing of 1 and column 2, the pixel is at 13.
                int at = x + glyph.left + column;
                if (span.left < 0 || at < span.left) span.left = at;
                span.right = std::max(span.right, at);
            }
        x += glyph.advance;
    }
    return span;
}
