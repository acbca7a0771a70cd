#pragma once

// Where the desktop puts the picture (see picturePlace in platform.h).
// Full screen without the compatibility layer's copy, the framebuffer is
// the whole window, kept covering the screen; the picture is placed in it
// as the copy would place it: as large as the screen's height or width
// allows, centred.
void placePictureIn(int frameWidth, int frameHeight);
