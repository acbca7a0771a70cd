#include "game/background.h"

#include "game/camera.h"
#include "game/controller.h"
#include "game/vehicle.h"
#include "geom/grid.h"

const float kParallax = 0.8f;      // share of the camera's motion while driving

// The drive look belongs to the game screen, which draws the grid without
// an offset; the menu's drifting offset is never exactly zero past its
// first tick. A menu frame that does meet the rule (the phase stays Drive
// after a game) takes the drive's parallax scroll under the menu's colour.
void drawBackgroundGrid(float offsetX, float offsetY, bool menuStyle, float alpha)
{
    Vec2 camera = cameraOffset();
    GridLook look;
    if (gPhase == Drive && offsetX == 0.0f) {
        float cooldown = gVehicle ? gVehicle->cooldown : 0.0f;
        look = driveGridLook(offsetX + kParallax * camera.x, offsetY + kParallax * camera.y,
                             cooldown);
    } else {
        look = buildGridLook(offsetX + camera.x, offsetY + camera.y, alpha);
    }
    if (menuStyle) look = menuGridLook(look.scrollX, look.scrollY, alpha);
    drawGrid(look);
}
