#pragma once

#include "platform/platform.h"

// The 800 x 600 picture placed in a frame of any size, as SDL's
// compatibility layer would copy it there: a frame of the picture's own
// size takes it at scale 1; a wider frame takes it at its full height, a
// taller one at its full width, the other side rounded down, and the rest
// is shared between the two bars. The desktop's full screen and the
// browser's canvas at the screen's own pixels place it so.
PicturePlace pictureFittedTo(int frameWidth, int frameHeight);
