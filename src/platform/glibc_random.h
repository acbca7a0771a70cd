#pragma once

#include <cstdint>

// The pseudo-random sequence of the GNU C library's srand and rand, which
// the Linux game draws its levels and sparks from. The browser's and
// Windows' C libraries have other sequences; with this one the stages are
// laid out the same on all three. An additive feedback generator over 34 seeded words:
// word i is word i - 31 plus word i - 3, and the first 310 results are
// thrown away.
class GlibcRandom {
public:
    int32_t words[34];
    int front = 0;     // index of word i - 31 in the ring of 31 words
    int rear = 0;      // index of word i - 3

    explicit GlibcRandom(unsigned seed = 1);
    int next();        // 0 ..= 2147483647
};
