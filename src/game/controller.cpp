#include "game/controller.h"
