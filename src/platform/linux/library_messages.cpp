#include "platform/linux/library_messages.h"

#include <cstdarg>
#include <dlfcn.h>

// The sound library (ALSA) and the Wayland client library print their own
// complaints on standard error: a machine without a sound card gets eight
// lines of ALSA's configuration errors at every start, one without a
// runtime folder Wayland's word on it for every connection SDL tries. The
// game says itself, once and in its own words, what it goes without (the
// sound, the display), so those libraries are quieted before SDL loads
// them; SDL opens them by name at run time, and so does the game here, for
// the same copy of each. Where one is not installed, there is nothing to
// quiet.
static void dropAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

static void dropWaylandMessage(const char*, va_list)
{
}

static void* symbolOf(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_LAZY);
    return handle ? dlsym(handle, name) : nullptr;
}

void quietLibraries()
{
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using WaylandHandler = void (*)(const char*, va_list);
    auto setAlsa = (int (*)(AlsaHandler))symbolOf("libasound.so.2", "snd_lib_error_set_handler");
    if (setAlsa) setAlsa(dropAlsaMessage);
    auto setWayland =
        (void (*)(WaylandHandler))symbolOf("libwayland-client.so.0", "wl_log_set_handler_client");
    if (setWayland) setWayland(dropWaylandMessage);
}
