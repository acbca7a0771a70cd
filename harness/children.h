#pragma once

#include <sys/types.h>

// What every program a test or a benchmark starts shares: it never
// outlives whoever started it, and it runs on the cores its parent may use.

// In a child just forked: the child is killed when the test or benchmark
// process (parent) ends however it ends, and ends at once when that has
// already happened.
void dieWithParent(pid_t parent);

// The cores this process may run on; the programs it starts inherit them.
int coresToRunOn();
