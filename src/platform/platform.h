#pragma once

#include <string>

#include "geom/view.h"
#include "platform/glyphs.h"

// What a platform gives the rest of the game. The build compiles one
// folder beside this header, linux/ (SDL on X11 or Wayland), windows/ (SDL
// on Win32) or web/ (the browser: the page's side of the game and WebGL;
// the page itself is built from page/), the two desktops with
// what SDL does on both (sdl/), and nothing else of the game knows which.
union SDL_Event;
struct SDL_RWops;

// Starting and stopping. The entry calls startPlatform first, then asks
// the start-up question through askFullScreen, which hands the answer to
// play (on the desktop at once; in the browser when the player answers
// the page). A stop asked for while the question is up (Ctrl+C, SIGINT,
// SIGTERM) ends the program without play being called. play runs the
// game's frames through runEveryFrame, which calls frame again and again
// until it returns false: the desktop in a loop (the frame sleeps to its
// floor itself), the browser at most once per animation frame, whenever
// due, asked first, says the floor has passed.
void startPlatform();
void askFullScreen(void (*play)(bool fullScreen));
void runEveryFrame(bool (*due)(), bool (*frame)());

// SDL, the window icon and the window; a start that cannot show the game
// to anybody says why and ends. quitSdl takes the window away first, then
// the sound.
const char* const kWindowCaption = "Glidonaut | 48 hour game for KX#9";
void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen);
void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen);
void quitSdl();

// False while the window is minimised (or the page hidden), as of the last
// events drained.
bool windowIsVisible();
// A full-screen window comes back to covering the whole screen after a
// window manager has ended or started under it. Called once a frame; costs
// next to nothing while the desktop stays as it is.
void keepFullScreen();
void stopKeepingFullScreen();
// Shows the frame just drawn.
void swapWindowBuffers();

// What a finger on the picture stands for on the screen now shown: nothing
// (the title and the fade out), the pointer's left button where it
// touches (the menu, whose stages and random button are picked by
// pointer), or the Space key held (a level: the introduction left, a piece
// placed, a high jump asked for). Only a touch screen in the browser has
// fingers; the desktop takes no notice.
enum TouchMeaning { TouchDoesNothing, TouchPoints, TouchHoldsSpace };
void setTouchMeaning(TouchMeaning meaning);

// Where the game's 800 x 600 picture lies in the window's framebuffer, in
// the framebuffer's pixels counted from its lower left corner, and how many
// of them one pixel of the picture spans. In a window, and wherever
// something else scales the picture to the screen (the browser's page), it
// is the whole framebuffer at scale 1. Full screen on the desktop the game
// draws it at the screen's own size, centred between black bars, the way
// SDL's compatibility layer would copy it there.
class PicturePlace {
public:
    int frameWidth = kScreenWidth;
    int frameHeight = kScreenHeight;
    int x = 0;
    int y = 0;
    int width = kScreenWidth;
    int height = kScreenHeight;
    float scale = 1.0f;

    bool fillsFrame() const { return width == frameWidth && height == frameHeight; }
};
const PicturePlace& picturePlace();

// A bitmap as glBitmap takes it (rows from the bottom up, each padded to 4
// bytes) covering width x rows pixels of the picture from (left, top), in
// the current colour, drawn at the picture's scale and smoothed the way a
// scaled copy of the whole picture shows it. texture keeps what the
// platform makes of the bitmap for the next call (0 before the first);
// forgetScaledBitmap lets it go.
void drawScaledBitmap(int width, int rows, const unsigned char* bits, int left, int top,
                      unsigned int& texture);
void forgetScaledBitmap(unsigned int texture);

// The glyphs of one of the game's fonts (kLargeFace, kSmallFace), made in
// the GL context now current: drawn into the kGlyphCount display lists from
// base on, the list of character c at base + c - 32, each moving the raster
// position on by the glyph's advance; and the same glyphs' bitmaps in out,
// for the texts drawn as one bitmap. Linux and the browser take them from
// the glyph file built into the game, Windows from the system's font. False,
// with the reason, where the font cannot be made: the lists then draw
// nothing.
bool makeFontGlyphs(FaceRequest request, unsigned int base, GlyphFont& out, std::string& reason);

// One of the game's data files (data/icon.bmp, the sounds) opened for
// reading, or null with SDL's error saying "Couldn't open" and the path, as
// for a file that is missing, where it is not a regular file: a pipe or a
// device in its place would keep the game waiting for data that never
// comes. The caller closes it.
SDL_RWops* openDataFile(const char* path);

// The oldest input event waiting, as SDL's event; false when none is.
bool nextInputEvent(SDL_Event& event);
// Which of the keys (SDL's key symbols) are held down right now, whichever
// window has the keyboard: down[i] for keys[i]. False, with nothing filled
// in, where the platform cannot tell.
bool keysHeldNow(const int* keys, int count, bool* down);

// The game's one pseudo-random sequence, the C library's srand and rand as
// Linux's GNU C library gives them, so that every stage has the same
// triangles everywhere.
void seedRandom(unsigned seed);
int nextRandom();
