#include "platform/glibc_random.h"

const int kDegree = 31;
const int kSeparation = 3;
const int kDiscarded = 310;

// The words are seeded by the minimal standard generator (16807 times the
// last word, modulo 2^31 - 1, by Schrage's method so nothing overflows).
GlibcRandom::GlibcRandom(unsigned seed)
{
    if (seed == 0) seed = 1;
    words[0] = (int32_t)seed;
    for (int i = 1; i < kDegree; i++) {
        int32_t hi = words[i - 1] / 127773;
        int32_t lo = words[i - 1] % 127773;
        int32_t word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        words[i] = word;
    }
    front = kSeparation;
    rear = 0;
    for (int i = 0; i < kDiscarded; i++) next();
}

int GlibcRandom::next()
{
    uint32_t sum = (uint32_t)words[front] + (uint32_t)words[rear];
    words[front] = (int32_t)sum;
    front = (front + 1) % kDegree;
    rear = (rear + 1) % kDegree;
    return (int)(sum >> 1);
}
