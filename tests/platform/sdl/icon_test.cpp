/*
 * Paints 32-bit images from a function of the coordinates, passes them to shrinkIcon and reads
 * single pixels back. One test checks sizes with a plain colour, the other checks averaging with
 * patterns whose means are known.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/icon.h"

namespace {

const Uint32 kRed = 0x00ff0000, kGreen = 0x0000ff00, kBlue = 0x000000ff;

// The caller frees the surface; colourAt is a plain function pointer, so a lambda passed here
// can't capture.
SDL_Surface* makeImage(int width, int height, Uint32 (*colourAt)(int x, int y))
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, kRed, kGreen, kBlue, 0);
    for (int y = 0; y < height; y++) {
        Uint32* row = (Uint32*)((Uint8*)image->pixels + y * image->pitch);
        for (int x = 0; x < width; x++) row[x] = colourAt(x, y);
    }
    return image;
}

Uint32 pixelAt(SDL_Surface* s, int x, int y)
{
    // The pitch counts bytes, so the row is found before the cast; the top byte belongs to no
    // colour mask and is dropped.
    return ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x] & 0x00ffffff;
}

TEST(IconShrinking, TheLongerSideBecomes256AndTheProportionsStay)
{
    // 1000 x 3 scales to a height of 0.77 but must still give 1; 257 x 100 scales to 99.6 and is
    // cut to 99.
    const struct {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {{512, 256, 256, 128}, {256, 1024, 64, 256}, {300, 300, 256, 256},
                 {4000, 4000, 256, 256}, {1000, 3, 256, 1}, {257, 100, 256, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SDL_Surface* image = makeImage(c.width, c.height, [](int, int) { return kGreen; });
        SDL_Surface* small = shrinkIcon(image);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->w, c.expectedWidth);
        EXPECT_EQ(small->h, c.expectedHeight);
        EXPECT_EQ(pixelAt(small, small->w - 1, small->h - 1), kGreen);
        SDL_FreeSurface(small);
        SDL_FreeSurface(image);
    }
}

// Every pixel of the icon is the mean of the block it covers: halves of a
// colour keep it, and a fine pattern comes out as its average.
TEST(IconShrinking, EachPixelIsTheMeanOfItsBlock)
{
    SDL_Surface* halves = makeImage(512, 512, [](int x, int) { return x < 256 ? kRed : kBlue; });
    SDL_Surface* small = shrinkIcon(halves);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(pixelAt(small, 0, 0), kRed);
    // Two image columns make one icon column, so the edge at 256 falls between 127 and 128 and no
    // pixel mixes the colours.
    EXPECT_EQ(pixelAt(small, 127, 200), kRed);
    EXPECT_EQ(pixelAt(small, 128, 200), kBlue);
    EXPECT_EQ(pixelAt(small, 255, 255), kBlue);
    SDL_FreeSurface(small);
    SDL_FreeSurface(halves);

    // Black and white columns, two image pixels to an icon pixel.
    SDL_Surface* stripes = makeImage(512, 512, [](int x, int) { return x % 2 ? 0x00ffffffu : 0u; });
    small = shrinkIcon(stripes);
    ASSERT_NE(small, nullptr);
    // The mean of 0 and 255 is 127.5 in each channel; the fraction is dropped, leaving 0x7f.
    EXPECT_EQ(pixelAt(small, 10, 10), 0x007f7f7fu);
    EXPECT_EQ(pixelAt(small, 255, 0), 0x007f7f7fu);
    SDL_FreeSurface(small);
    SDL_FreeSurface(stripes);
}

}  // namespace
