#include <GL/gl.h>
#include <dlfcn.h>

#include <vector>

// Linked into picture_check_textless: the picture check with every text
// left out. The game's texts are its only bitmaps and, full screen, its
// only textures, so the one glBitmap and the one glTexImage2D here, which
// the linker takes before the GL library's, do what the real ones do but
// ink nothing: the bitmap moves the raster position and writes no colour,
// and the texture is uploaded clear, so that its quads blend in nothing. A
// scene's picture without its texts, beside the one with them, shows
// exactly the pixels the texts ink: the browser tests hold the browser's
// ink to those, and the full-screen tests the full-screen ink to the
// window's.
extern "C" void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                         GLfloat ymove, const GLubyte* bitmap)
{
    using Bitmap = void (*)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*);
    static Bitmap real = reinterpret_cast<Bitmap>(dlsym(RTLD_NEXT, "glBitmap"));
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    real(width, height, xorig, yorig, xmove, ymove, bitmap);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels)
{
    using TexImage = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static TexImage real = reinterpret_cast<TexImage>(dlsym(RTLD_NEXT, "glTexImage2D"));
    // The text's alpha texture, one byte a texel, every texel clear.
    std::vector<GLubyte> clear(format == GL_ALPHA && type == GL_UNSIGNED_BYTE ? size_t(width) * height : 0, 0);
    real(target, level, internalFormat, width, height, border, format, type, clear.empty() ? pixels : clear.data());
}
