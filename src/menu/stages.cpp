#include "menu/stages.h"
