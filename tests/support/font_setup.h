#pragma once

#include <string>
#include <vector>

// Private fontconfig set-ups, for running the game and the font code as on
// a machine with other fonts installed. Each keeps the system's own rules
// (aliases such as "sans-serif", weights, substitutions) and scans only the
// folders named.

// The folder the game itself adds for the faces its texts were laid out
// with; a set-up that stands for a machine without them hides it.
extern const char* const kDesignFontFolder;
// Debian's DejaVu fonts, which every desktop has.
extern const char* const kDejaVuFolder;

// The two machines the font tests stand for: this one as it is, and one
// that has only DejaVu.
enum class Fonts { System, DejaVuOnly };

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
