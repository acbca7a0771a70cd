/*
 * Catches SIGINT and SIGTERM for an object's lifetime, with a handler that only stores the
 * signal's number in a flag shared by all instances.
 */
#include "platform/linux/stop_signals.h"

static volatile sig_atomic_t gStopSignal = 0;

static void noteStopSignal(int signal)
{
    gStopSignal = signal;
}

static void catchUnlessIgnored(int signal, struct sigaction& old)
{
    // The old action is saved even for an ignored signal, because the destructor restores both
    // regardless.
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

StopSignals::StopSignals()
{
    gStopSignal = 0;
    catchUnlessIgnored(SIGINT, oldInterrupt);
    catchUnlessIgnored(SIGTERM, oldTerminate);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGTERM, &oldTerminate, nullptr);
}

bool StopSignals::caught() const
{
    return gStopSignal != 0;
}
