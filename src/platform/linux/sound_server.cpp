/*
 * Makes a trial connection to the sound server and drives its main loop by hand until the context
 * is ready, has failed or runs out of time. Only running out of time counts as a hang. The
 * library's functions are reached through a table of pointers, which has to be filled completely
 * before the first call.
 */
#include "platform/linux/sound_server.h"

#include <chrono>
#include <dlfcn.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>

namespace {

// The sound library is opened at run time, as SDL opens it: a machine
// without it plays the game all the same.
struct PulseLibrary {
    decltype(&pa_mainloop_new) mainloopNew = nullptr;
    decltype(&pa_mainloop_get_api) mainloopApi = nullptr;
    decltype(&pa_mainloop_prepare) prepare = nullptr;
    decltype(&pa_mainloop_poll) poll = nullptr;
    decltype(&pa_mainloop_dispatch) dispatch = nullptr;
    decltype(&pa_mainloop_free) mainloopFree = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_connect) connect = nullptr;
    decltype(&pa_context_get_state) state = nullptr;
    decltype(&pa_context_disconnect) disconnect = nullptr;
    decltype(&pa_context_unref) unref = nullptr;

    bool open()
    {
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        bool all = true;
        // Each pointer's own type is deduced for the cast. One missing symbol turns the result
        // false for good, so a partly filled table is never used.
        auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            all = all && function;
        };
        find(mainloopNew, "pa_mainloop_new");
        find(mainloopApi, "pa_mainloop_get_api");
        find(prepare, "pa_mainloop_prepare");
        find(poll, "pa_mainloop_poll");
        find(dispatch, "pa_mainloop_dispatch");
        find(mainloopFree, "pa_mainloop_free");
        find(contextNew, "pa_context_new");
        find(connect, "pa_context_connect");
        find(state, "pa_context_get_state");
        find(disconnect, "pa_context_disconnect");
        find(unref, "pa_context_unref");
        return all;
    }
};

}  // namespace

// The server is looked for where SDL looks (PULSE_SERVER, the client
// configuration, the runtime folder), and never started for the asking.
bool soundServerHangs(int timeoutMs)
{
    PulseLibrary pulse;
    if (!pulse.open()) return false;
    pa_mainloop* loop = pulse.mainloopNew();
    if (!loop) return false;
    pa_context* context = pulse.contextNew(pulse.mainloopApi(loop), "Glidonaut");
    bool hangs = false;
    // Success here means only that the attempt has begun; the answer shows later in the context's
    // state. A refusal at once leaves hangs false.
    if (context && pulse.connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        pa_context_state_t state = pulse.state(context);
        while (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state)) {
            // The time left is worked out anew each round, so a stream of events cannot stretch
            // the deadline: of 3000 ms with 1200 gone, 1800000 microseconds remain. It must be
            // above 0 below, since a negative timeout makes prepare wait without limit.
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now());
            if (left.count() <= 0) {
                hangs = true;
                break;
            }
            if (pulse.prepare(loop, (int)left.count()) < 0 || pulse.poll(loop) < 0 ||
                pulse.dispatch(loop) < 0)
                break;
            state = pulse.state(context);
        }
        pulse.disconnect(context);
    }
    // The context works through the loop's API, so it is released before the loop.
    if (context) pulse.unref(context);
    pulse.mainloopFree(loop);
    return hangs;
}
