/*
 * Wraps a message in the dialog's font, sizes a one-button window around it and has showDialog run
 * it. The font must load first, because all the measuring depends on it. Lines, baselines, button
 * and window size are settled before any window opens.
 */
#include "platform/linux/dialog.h"

#include "platform/linux/dialog_window.h"

// The message's lines: words are kept whole, each line at most this wide
// (a word wider than that gets a line of its own).
const int kMessageLineWidth = 480;   // px
const int kMessageMargin = 18;       // px around the text and below the button

static std::vector<std::string> wrap(const Dialog& dialog, const std::string& text)
{
    std::vector<std::string> lines;
    std::string line, word;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        word = text.substr(at, end - at);
        at = end + 1;
        std::string longer = line.empty() ? word : line + " " + word;
        // A line's first word is taken unmeasured, so an overlong word pushes no empty line ahead
        // of itself.
        if (!line.empty() && dialogTextWidth(dialog, longer.c_str()) > kMessageLineWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // Empty text still gives one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

bool showMessage(const char* title, const char* message, SDL_Surface* icon, std::string& reason)
{
    // The window's size follows the text.
    Dialog dialog;
    std::string fontReason;
    if (!gameGlyphFont(kQuestionFace, dialog.font, fontReason)) {
        reason = "no font for the text: " + fontReason;
        return false;
    }
    dialog.hasFont = true;
    dialog.lines = wrap(dialog, message);
    int lineHeight = dialog.font.ascent + dialog.font.descent + 3;
    int width = kDialogWidth;
    for (size_t i = 0; i < dialog.lines.size(); i++) {
        int w = dialogTextWidth(dialog, dialog.lines[i].c_str()) + 2 * kMessageMargin;
        if (w > width) width = w;
        dialog.baselines.push_back(kMessageMargin + dialog.font.ascent + int(i) * lineHeight);
    }
    dialog.buttonCount = 1;
    dialog.buttons[0].label = "OK";
    dialog.buttons[0].answer = DialogYes;
    dialog.buttons[0].x = (width - kDialogButtonWidth) / 2;
    // With an ascent of 12 and a descent of 3, two lines have baselines 30 and 48, and the button
    // starts at 18 + 36 + 9 = 63.
    dialog.buttons[0].y = kMessageMargin + int(dialog.lines.size()) * lineHeight + kMessageMargin / 2;
    int height = dialog.buttons[0].y + kDialogButtonHeight + kMessageMargin;

    SoftwareRendering software;
    DialogAnswer answer = showDialog(dialog, title, icon, width, height, [] {}, reason);
    // Closing the window also gives DialogFailed; the screen pointer, only compared here since SDL
    // may have shut down, shows that a window did open.
    return answer != DialogFailed || dialog.screen != nullptr;
}
