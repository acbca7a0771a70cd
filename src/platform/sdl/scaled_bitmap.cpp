#include "platform/platform.h"

#include <SDL_opengl.h>
#include <vector>

// The bitmap becomes an alpha texture with a clear texel all round, drawn
// over its place widened by that texel and sampled linearly: every screen
// pixel gets what a linear copy of the whole picture would give it, the
// ink's share of the four picture pixels around it, over the background
// behind it.
static unsigned int makeTexture(int width, int rows, const unsigned char* bits)
{
    int rowBytes = (width + 31) / 32 * 4;
    int tw = width + 2, th = rows + 2;
    std::vector<GLubyte> alpha((size_t)tw * th, 0);
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < width; column++)
            if (bits[(size_t)row * rowBytes + (column >> 3)] & (0x80 >> (column & 7)))
                alpha[(size_t)(row + 1) * tw + column + 1] = 255;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, tw, th, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPopClientAttrib();
    return texture;
}

void drawScaledBitmap(int width, int rows, const unsigned char* bits, int left, int top,
                      unsigned int& texture)
{
    if (width <= 0 || rows <= 0) return;
    if (!texture) texture = makeTexture(width, rows, bits);
    float x0 = (float)left - 1.0f, x1 = (float)(left + width) + 1.0f;
    float y0 = (float)top - 1.0f, y1 = (float)(top + rows) + 1.0f;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void forgetScaledBitmap(unsigned int texture)
{
    GLuint t = texture;
    if (t) glDeleteTextures(1, &t);
}
