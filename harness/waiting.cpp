/*
 * Waits by polling on the steady clock, so a change of the system time neither cuts a wait short
 * nor stretches it.
 */
#include "waiting.h"

#include <chrono>
#include <thread>

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool pollUntil(const std::function<bool()>& done, int timeoutMs, int stepMs)
{
    long long end = nowMs() + timeoutMs;
    while (true) {
        // Asked before the deadline is looked at, so done runs at least once even with a timeout
        // of 0.
        if (done()) return true;
        if (nowMs() >= end) return false;
        sleepMs(stepMs);
    }
}
