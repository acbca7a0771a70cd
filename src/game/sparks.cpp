#include "game/sparks.h"
