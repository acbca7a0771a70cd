#include "game/track.h"
