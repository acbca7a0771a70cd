#include "game/vehicle.h"
