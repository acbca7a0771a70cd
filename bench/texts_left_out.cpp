#include <GL/gl.h>
#include <dlfcn.h>

// Linked into picture_check_textless: the picture check with every text
// left out. The game's texts are its only bitmaps, so the one glBitmap
// here, which the linker takes before the GL library's, moves the raster
// position as the real one does but writes no colour. A scene's picture
// without its texts, beside the one with them, shows exactly the pixels
// the texts ink: the browser tests hold the browser's ink to those.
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
