/*
 * Holds the one current placement; a reference from picturePlace sees each later placePictureIn.
 */
#include "platform/platform.h"
#include "platform/sdl/picture_place.h"
#include "platform/picture_fit.h"

static PicturePlace gPlace;

const PicturePlace& picturePlace()
{
    return gPlace;
}

void placePictureIn(int frameWidth, int frameHeight)
{
    gPlace = pictureFittedTo(frameWidth, frameHeight);
}
