#include <GL/gl.h>
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/screens.h"
#include "app/startup.h"
#include "scenes.h"
#include "services/text.h"
#include "platform/platform.h"
#include "platform/linux/renderer_setup.h"

// Every scene of the game drawn twice in the game's window: once as the
// game draws it, once with its texts through the glyphs' display lists,
// one list call per character. The two pictures must agree in every pixel.
// Prints one line per scene and exits with status 1 when any pixel differs.
//
// With --full-screen, every scene is drawn once in the game's full-screen
// window instead and the whole screen, bars and all, is read back from the
// X server as the player sees it, into FOLDER: the scaled picture, whether
// the game draws it at the screen's size or SDL's compatibility layer copies
// it there (SDL12COMPAT_OPENGL_SCALING=1).
//
// Usage: picture_check [FOLDER]   FOLDER also receives each scene as NAME.ppm
//        picture_check --full-screen FOLDER

static std::vector<unsigned char> readPicture()
{
    glFinish();
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

static std::vector<unsigned char> drawPicture(bool throughGlyphLists)
{
    drawTextThroughGlyphLists(throughGlyphLists);
    drawScreenPicture();
    std::vector<unsigned char> pixels = readPicture();
    drawTextThroughGlyphLists(false);
    return pixels;
}

static void savePicture(const std::string& path, const std::vector<unsigned char>& pixels)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) {
        fprintf(stderr, "picture_check: cannot write %s\n", path.c_str());
        return;
    }
    fprintf(out, "P6\n800 600\n255\n");
    for (int row = 599; row >= 0; row--) fwrite(&pixels[(size_t)row * 800 * 3], 1, 800 * 3, out);
    fclose(out);
}

// The screen as the X server shows it, rows from the top, as RGB bytes.
static bool readScreen(Display* display, int& width, int& height, std::vector<unsigned char>& rgb)
{
    Window root = DefaultRootWindow(display);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, root, &a)) return false;
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return false;
    width = a.width;
    height = a.height;
    rgb.resize((size_t)width * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char* out = &rgb[((size_t)y * width + x) * 3];
            out[0] = (unsigned char)(p >> 16);
            out[1] = (unsigned char)(p >> 8);
            out[2] = (unsigned char)p;
        }
    XDestroyImage(image);
    return true;
}

// A few frames of the scene, so that the window has settled on the screen
// and both of its buffers hold the scene; then one frame more at a time
// until the screen reads back the same twice in a row, so that a swap the
// server shows late on a loaded machine is not read half done.
static bool saveSettledScreen(Display* display, const std::string& path)
{
    for (int i = 0; i < 4; i++) {
        keepFullScreen();
        drawScreen();
    }
    int width = 0, height = 0;
    std::vector<unsigned char> before, now;
    bool settled = false;
    for (int attempt = 0; attempt < 50 && !settled; attempt++) {
        glFinish();
        XSync(display, False);
        usleep(20000);
        if (!readScreen(display, width, height, now)) return false;
        settled = now == before;
        before.swap(now);
        keepFullScreen();
        drawScreen();
    }
    if (!settled) return false;
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    bool written = fwrite(before.data(), 1, before.size(), out) == before.size();
    return fclose(out) == 0 && written;
}

// Every scene once, full screen, read back from the X server.
static int checkFullScreen(const char* folder)
{
    suitRendererToWindow();
    startUp(true);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "picture_check: cannot open the display\n");
        return 2;
    }
    for (int i = 0; i < 60; i++) {
        keepFullScreen();
        drawScreen();
        usleep(5000);
    }
    int saved = 0;
    for (const Scene& scene : allScenes()) {
        scene.setUp();
        bool ok = saveSettledScreen(display, std::string(folder) + "/" + scene.name + ".ppm");
        printf("%-18s %s\n", scene.name, ok ? "saved" : "not read");
        saved += ok;
    }
    XCloseDisplay(display);
    shutDown();
    return saved == (int)allScenes().size() ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--full-screen") == 0) return checkFullScreen(argv[2]);
    suitRendererToWindow();
    startUp(false);
    int differing = 0;
    for (const Scene& scene : allScenes()) {
        scene.setUp();
        std::vector<unsigned char> reference = drawPicture(true);
        std::vector<unsigned char> drawn = drawPicture(false);
        int pixels = 0;
        for (size_t i = 0; i < drawn.size(); i += 3) {
            pixels += drawn[i] != reference[i] || drawn[i + 1] != reference[i + 1] ||
                      drawn[i + 2] != reference[i + 2];
        }
        printf("%-18s %7d differing pixels\n", scene.name, pixels);
        differing += pixels > 0;
        if (argc > 1) savePicture(std::string(argv[1]) + "/" + scene.name + ".ppm", drawn);
        presentScreen();
    }
    printf("%d of %zu scenes identical\n", (int)allScenes().size() - differing, allScenes().size());
    shutDown();
    return differing == 0 ? 0 : 1;
}
