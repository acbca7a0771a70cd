#pragma once

#include <functional>

// Time as the tests and benchmarks wait for things: whatever they wait
// for, they poll under a limit instead of sleeping a fixed time.
void sleepMs(int ms);
long long nowMs();
// Calls done every stepMs until it says yes; false when the time ran out.
bool pollUntil(const std::function<bool()>& done, int timeoutMs, int stepMs = 25);
