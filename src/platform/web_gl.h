#pragma once

// The browser's drawing: the OpenGL 1.1 calls of the game (glBegin and
// glEnd, the colour and vertex calls, smooth lines and points, blending,
// the matrices, bitmaps at a raster position and their display lists) are
// offered under their own names on the page's WebGL canvas.

// Makes the canvas's WebGL context; false when the browser has none.
bool webGlStart();
