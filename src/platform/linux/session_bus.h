#pragma once

// Keeps SDL from starting a session bus of its own where the desktop has
// none (see session_bus.cpp). Called before SDL starts.
void stayOffAbsentSessionBus();
