#pragma once

#include <string>

// When no display can be reached, SDL quietly falls back on a video driver
// that draws into memory. Anything shown there waits for a player nobody
// can see. True when SDL's video runs on such a driver; its name is left in
// driverName.
bool onHiddenVideoDriver(std::string& driverName);
