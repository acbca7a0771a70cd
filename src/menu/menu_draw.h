#pragma once

// The menu picture: the drifting lattice, the ring of ten turning stage
// pentagons, the title, the selected stage's triangle row, the random-level
// button and the total progress. alpha fades it for the Title and Exiting
// screens and is not clamped.
void drawMenu(float alpha);
