#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>

#include "app/loop.h"
#include "app/startup.h"
#include "scenes.h"
#include "services/text.h"
#include "platform/desktop/renderer_setup.h"

// Every scene of the game drawn twice in the game's window: once as the
// game draws it, once with its texts through the glyphs' display lists,
// one list call per character. The two pictures must agree in every pixel.
// Prints one line per scene and exits with status 1 when any pixel differs.
//
// Usage: picture_check [FOLDER]   FOLDER also receives each scene as NAME.ppm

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

int main(int argc, char** argv)
{
    suitRendererToWindow(false);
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
