/*
 * Loads the window icon and hands it to SDL, shrinking it on the way when either side is over the
 * limit. A failure at any step travels back as null and ends in a printed line, so the game goes
 * on without an icon.
 */
#include "platform/sdl/icon.h"

#include <SDL.h>
#include <cstdio>
#include <string>

#include "data_files.h"
#include "platform/platform.h"

// Each pixel of the smaller picture is the mean of the block of the image
// that it covers.
SDL_Surface* shrinkIcon(SDL_Surface* image)
{
    // Dividing by the longer side keeps the proportions: 512 x 300 becomes 256 x 150.
    int side = image->w > image->h ? image->w : image->h;
    int width = image->w * kLargestIconSide / side;
    int height = image->h * kLargestIconSide / side;
    // A very thin image rounds down to 0, as the height of 1024 x 2 does.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    const Uint32 r = 0x00ff0000, g = 0x0000ff00, b = 0x000000ff;
    SDL_Surface* full = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, r, g, b, 0);
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, r, g, b, 0);
    // The blit converts the file's pixel format to the 32-bit layout the shifts below read.
    if (!full || !small || SDL_BlitSurface(image, nullptr, full, nullptr) < 0) {
        SDL_FreeSurface(full);
        SDL_FreeSurface(small);
        return nullptr;
    }
    for (int y = 0; y < height; y++) {
        // Neighbouring blocks share a bound, so each source pixel counts once; count stays above 0
        // only because loadIcon passes images larger than the result.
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
    SDL_RWops* file = openDataFile((std::string("data/") + kIconFile).c_str());
    // The 1 has SDL close the file, even when loading fails.
    SDL_Surface* icon = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (icon && (icon->w > kLargestIconSide || icon->h > kLargestIconSide)) {
        SDL_Surface* small = shrinkIcon(icon);
        SDL_FreeSurface(icon);
        icon = small;
    }
    return icon;
}

void setWindowIcon()
{
    SDL_Surface* icon = loadIcon();
    if (icon)
        SDL_WM_SetIcon(icon, nullptr);
    else
        printf("  Failed to load %s\n", kIconFile);
    SDL_FreeSurface(icon);
}
