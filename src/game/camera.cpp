#include "game/camera.h"
