#include "game/triangles.h"
