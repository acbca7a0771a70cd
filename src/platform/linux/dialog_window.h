#pragma once

#include <SDL.h>
#include <functional>
#include <string>
#include <vector>

#include "geom/view.h"
#include "platform/glyphs.h"
#include "platform/linux/dialog.h"

// The window that the question and the message share: its buttons, its
// text, its drawing and the keys and clicks it answers to, shown until it
// is answered.
class DialogButton {
public:
    int x = 0;
    int y = 0;
    int w = kDialogButtonWidth;
    int h = kDialogButtonHeight;
    const char* label = "";
    DialogAnswer answer = DialogFailed;

    // The w x h pixels that the button's face fills.
    bool contains(int px, int py) const
    {
        ScreenRect face = {x, y, x + w - 1, y + h - 1};
        return face.contains(px, py);
    }
};

// Everything the window shows, and the button the mouse went down on: the
// text, one entry a line, each centred with its baseline given, above one
// or two buttons.
class Dialog {
public:
    SDL_Surface* screen = nullptr;
    GlyphFont font;
    bool hasFont = false;
    std::vector<std::string> lines;
    std::vector<int> baselines;
    DialogButton buttons[2];
    int buttonCount = 2;
    int pressed = -1;
    int focused = 0;   // the button Return and Space answer with; Yes at first
};

// How wide the text is in the window's font.
int dialogTextWidth(const Dialog& dialog, const char* text);

// Shows the dialog in a window of the given size until it is answered,
// laid out once the window is open. The video is started only for it and
// shut down again after it, so that the game's own start of SDL begins from
// nothing.
DialogAnswer showDialog(Dialog& dialog, const char* title, SDL_Surface* icon, int width,
                        int height, const std::function<void()>& layOutDialog,
                        std::string& reason);

// The question and the message are pictures in memory put on the screen
// as they are; showing them through SDL's OpenGL renderer would load the
// whole OpenGL driver (about a tenth of a second and 70 MiB) before the
// game's window is even asked for. So while one of these lives, SDL is
// told to use its software renderer, unless the user has chosen a renderer
// already.
class SoftwareRendering {
public:
    SoftwareRendering();
    ~SoftwareRendering();
    SoftwareRendering(const SoftwareRendering&) = delete;
    SoftwareRendering& operator=(const SoftwareRendering&) = delete;

    struct Choice {
        const char* name;
        const char* value;
        bool ours;
    } choices[2] = {{"SDL_RENDER_DRIVER", "software", false},
                    {"SDL_FRAMEBUFFER_ACCELERATION", "0", false}};
};
