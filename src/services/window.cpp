#include "services/window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <GL/glu.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "geom/view.h"
#include "platform/hidden_video.h"
#include "platform/x11_window.h"

int gScreenWidth = kScreenWidth;
int gScreenHeight = kScreenHeight;

// A game on a video driver that shows nothing would run on where nobody
// can see or stop it. That counts as SDL not starting, unless that driver
// was asked for by name.
static bool fellBackOnHiddenVideo()
{
    std::string name;
    if (getenv("SDL_VIDEODRIVER") || !onHiddenVideoDriver(name)) return false;
    SDL_SetError("No display to show the game on (only the %s video driver)", name.c_str());
    return true;
}

// SDL 1.2's layer over SDL 2 reports success for a start of video that
// already failed once in this process (the full-screen question tries
// first), with video still off and no error text left. Shut down and
// started again, video fails again and says why.
static bool startVideo()
{
    for (int attempt = 0; attempt < 2; attempt++) {
        if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_SetError("video did not start");
    return false;
}

// A machine without a usable sound device still plays the game, silently:
// video is started first and audio joins it, and when audio cannot start
// the sound bank reports each sample it then cannot load.
static bool startSdl()
{
    if (!startVideo()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) printf("  No sound: %s\n", SDL_GetError());
    return true;
}

// The X server refuses an icon property as large as a photograph, and SDL
// then never returns from its shutdown. An icon is a small picture: a
// larger image is shrunk to fit this size, its proportions kept.
const int kLargestIconSide = 256;   // px

// Each pixel of the smaller picture is the mean of the block of the image
// that it covers.
static SDL_Surface* shrinkIcon(SDL_Surface* image)
{
    int side = image->w > image->h ? image->w : image->h;
    int width = image->w * kLargestIconSide / side;
    int height = image->h * kLargestIconSide / side;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    const Uint32 r = 0x00ff0000, g = 0x0000ff00, b = 0x000000ff;
    SDL_Surface* full = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, r, g, b, 0);
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, r, g, b, 0);
    if (!full || !small || SDL_BlitSurface(image, nullptr, full, nullptr) < 0) {
        SDL_FreeSurface(full);
        SDL_FreeSurface(small);
        return nullptr;
    }
    for (int y = 0; y < height; y++) {
        int y0 = y * image->h / height, y1 = (y + 1) * image->h / height;
        for (int x = 0; x < width; x++) {
            int x0 = x * image->w / width, x1 = (x + 1) * image->w / width;
            unsigned long sum[3] = {0, 0, 0}, count = 0;
            for (int sy = y0; sy < y1; sy++) {
                const Uint32* row = (const Uint32*)((const Uint8*)full->pixels + sy * full->pitch);
                for (int sx = x0; sx < x1; sx++, count++) {
                    sum[0] += (row[sx] >> 16) & 0xff;
                    sum[1] += (row[sx] >> 8) & 0xff;
                    sum[2] += row[sx] & 0xff;
                }
            }
            Uint32* out = (Uint32*)((Uint8*)small->pixels + y * small->pitch) + x;
            *out = (Uint32)((sum[0] / count) << 16 | (sum[1] / count) << 8 | (sum[2] / count));
        }
    }
    SDL_FreeSurface(full);
    return small;
}

SDL_Surface* loadIcon()
{
    SDL_RWops* file = SDL_RWFromFile("data/icon.bmp", "rb");
    SDL_Surface* icon = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (icon && (icon->w > kLargestIconSide || icon->h > kLargestIconSide)) {
        SDL_Surface* small = shrinkIcon(icon);
        SDL_FreeSurface(icon);
        icon = small;
    }
    return icon;
}

// When the display goes away under the game, Xlib ends the process, and
// SDL's shutdown at exit would then wait forever for an answer from the
// dead display. There is nothing left to shut down: end at once.
static int lostDisplay(Display*)
{
    printf("Lost the connection to the display\n");
    fflush(stdout);
    _exit(1);
}

void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    XSetIOErrorHandler(lostDisplay);
    if (!startSdl()) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    if (fellBackOnHiddenVideo()) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }

    // SDL takes the icon only before the window exists.
    SDL_Surface* icon = loadIcon();
    if (icon)
        SDL_WM_SetIcon(icon, nullptr);
    else
        printf("  Failed to load icon.bmp\n");
    SDL_FreeSurface(icon);

    openWindow(caption, width, height, bpp, fullScreen);
}

// SDL passes the caption on to the window but keeps the icon title to
// itself, so on X11 the title goes to the window directly once it exists.
static const char* kIconTitle = "icon";

static void giveIconTitle(const char* title)
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    XSetIconName(x11.display, x11.window, title);
    XFlush(x11.display);
    x11.unlock();
}

// SDL asks the window manager for full screen and draws the picture scaled
// for the whole screen at once. Where no window manager answers (a bare X
// server, a kiosk session), the window would stay at its own size and show
// only part of the picture: the game gives it the whole screen itself.
static void coverScreenWithoutWindowManager()
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    if (!x11.windowManagerDoesFullScreen()) x11.coverScreen();
    x11.unlock();
}

// The window takes the display's own colour depth; the requested depth is
// not used. Buffer swaps do not wait for the vertical retrace, so the frame
// floor of the loop is the only limit on the frame rate.
void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    (void)bpp;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) {
        printf("Couldn't get video information: %s\n", SDL_GetError());
        exit(1);
    }

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_WM_SetCaption(caption, kIconTitle);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);

    Uint32 flags = SDL_OPENGL;
    if (fullScreen) flags |= SDL_FULLSCREEN;
    // Without a window there is no GL context, and every GL call after
    // this would go nowhere; the game cannot run on.
    if (!SDL_SetVideoMode(width, height, info->vfmt->BitsPerPixel, flags)) {
        printf("Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    giveIconTitle(kIconTitle);
    if (fullScreen) coverScreenWithoutWindowManager();
}

// The perspective projection is the base under the 2D overlay; nothing is
// drawn with it. Texturing is enabled here and switched off by every frame.
void initGlState(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, (float)width / (float)height, 10.0, 1500.0);
    glMatrixMode(GL_MODELVIEW);

    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
}

bool windowIsVisible()
{
    return (SDL_GetAppState() & SDL_APPACTIVE) != 0;
}

// One unit is one pixel, with the origin at the top left and y growing
// downwards, in a window as in full screen.
void beginOverlay2D(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The frame is cleared to alpha 0 and blending leaves alpha below 1 where
// it draws, but a compositor that honours a window's alpha (native
// Wayland, or a composited X desktop giving the window an alpha visual)
// would show the desktop through such pixels. Every frame is made opaque,
// its alpha channel alone filled with 1, just before it is shown.
void swapWindowBuffers()
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    SDL_GL_SwapBuffers();
}
