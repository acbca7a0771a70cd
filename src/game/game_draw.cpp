#include "game/game_draw.h"
