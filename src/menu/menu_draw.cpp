#include "menu/menu_draw.h"
