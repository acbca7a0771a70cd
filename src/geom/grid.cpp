#include "geom/grid.h"
