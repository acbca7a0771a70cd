// The game's frames are opaque: on a desktop that gives the window a visual
// with an alpha channel (a composited X desktop), every pixel it shows has
// alpha 255, on the menu and in every phase of a level. The alpha is read
// back from the window, whole frames at a time.
#include "fixture.h"

#include <GL/glx.h>

#include <cstdlib>
#include <sstream>

namespace {

// A double-buffered GL visual with 8 bits of alpha whose X visual has depth
// 32, so that the window's pixels keep their alpha; 0 when there is none.
VisualID alphaVisual(Display* d)
{
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                              GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16,
                              GLX_DOUBLEBUFFER, True, 0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(d, DefaultScreen(d), attributes, &count);
    VisualID found = 0;
    for (int i = 0; i < count && !found; i++) {
        XVisualInfo* info = glXGetVisualFromFBConfig(d, configs[i]);
        if (info && info->depth == 32) found = info->visualid;
        if (info) XFree(info);
    }
    if (configs) XFree(configs);
    return found;
}

// The pixels of one whole frame of the window whose alpha is not 255, or -1
// when the window cannot be read or keeps no alpha.
long translucentPixels(Display* d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.depth != 32) return -1;
    XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return -1;
    unsigned long alphaMask = 0xffffffffUL & ~(image->red_mask | image->green_mask | image->blue_mask);
    long translucent = 0;
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++)
            translucent += (XGetPixel(image, x, y) & alphaMask) != alphaMask;
    XDestroyImage(image);
    return translucent;
}

class OpaqueTest : public GameWindowTest {
protected:
    void TearDown() override
    {
        GameWindowTest::TearDown();
        unsetenv("SDL_VIDEO_X11_WINDOW_VISUALID");
    }

    // The game started with its windows on the alpha visual, as a
    // compositing desktop gives them; the menu reached.
    Window launchOnAlphaVisual()
    {
        EXPECT_TRUE(xvfb.start());
        EXPECT_TRUE(x.open());
        if (HasFailure()) return 0;
        VisualID visual = alphaVisual(x.display);
        EXPECT_NE(visual, 0u) << "the display offers no GL visual of depth 32";
        if (!visual) return 0;
        setenv("SDL_VIDEO_X11_WINDOW_VISUALID", std::to_string(visual).c_str(), 1);
        EXPECT_TRUE(game.start(DataFolder::Linked));
        Window w = answerQuestion("Escape");
        if (!w) return 0;
        EXPECT_TRUE(focus(x, w));
        XWindowAttributes a;
        XGetWindowAttributes(x.display, w, &a);
        EXPECT_EQ(a.depth, 32) << "the game window did not get the alpha visual";
        Snapshot menu = waitForPicture(w, looksLikeMenu);
        EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed";
        return looksLikeMenu(menu) && a.depth == 32 ? w : 0;
    }

    void expectOpaqueFrames(Window w, const char* screen)
    {
        for (int frame = 0; frame < 3; frame++) {
            long translucent = translucentPixels(x.display, w);
            EXPECT_EQ(translucent, 0) << screen << ", frame " << frame << ": " << translucent
                                      << " of 480000 pixels are not opaque";
        }
    }
};

TEST_F(OpaqueTest, EveryFrameIsOpaqueOnTheMenuAndInALevel)
{
    Window w = launchOnAlphaVisual();
    ASSERT_NE(w, 0u);
    expectOpaqueFrames(w, "menu");
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    expectOpaqueFrames(w, "introduction");
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
    for (int piece = 0; piece < 4; piece++) pressKey("space");
    expectOpaqueFrames(w, "building");
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving));
    expectOpaqueFrames(w, "driving");
    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu));
    expectOpaqueFrames(w, "menu again");
}

}  // namespace
