#pragma once

// The game as start-up leaves it, for the tests of its rules: the stage
// table as at the first menu (stage 1 selected, no result, no random level
// asked for or played), a new world laid out for stage 1 in its
// introduction (the game's sequence seeded as that layout leaves it), the
// title screen with nothing requested, no key or button held and the
// pointer at the corner, the clock at tick 0 with no frame run, and the
// picture's size and view of 800 x 600. The world from before is freed
// first. What start-up opens for a window (the GL state, the fonts, the
// sound bank) is left as it is: the tests that draw have it from the
// drawing window, and a logic test brings its own sound bank where it
// needs one.
void freshGame();
