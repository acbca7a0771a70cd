#pragma once

// Quiets the sound library's and the Wayland client library's own
// messages on standard error (see library_messages.cpp). Called before SDL
// loads them.
void quietLibraries();
