#include <SDL.h>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/linux/dialog.h"
#include "platform/linux/renderer_setup.h"
#include "platform/linux/sdl_start.h"
#include "platform/sdl/icon.h"

// A launcher may start the game with standard input, output or error
// closed. The next file the process opened would then take that number,
// and a message printed later would land in it: in the connection to the
// X server, which then hangs. Each closed one is opened on /dev/null
// before anything else is opened.
static void reopenClosedStandardFiles()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// Messages go to wherever the launcher pointed standard output, a line at a
// time, so that each shows up as soon as it is printed. They are best
// effort: when nobody reads them any more (a pipe whose reader is gone), a
// message is dropped and the game runs on instead of being ended by
// SIGPIPE.
static void initConsole()
{
    reopenClosedStandardFiles();
    signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
}

// SDL joins the desktop's session bus when there is one. When there is
// none, the bus library would start one of its own for the display
// (dbus-launch), and that bus would outlive the game. With no bus named in
// the environment and none at its usual place, the game names a bus that
// cannot exist, so SDL goes without one, as it does where the bus library
// has no way to start one.
static void stayOffAbsentSessionBus()
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat bus;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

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

static void quietLibraries()
{
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using WaylandHandler = void (*)(const char*, va_list);
    auto setAlsa = (int (*)(AlsaHandler))symbolOf("libasound.so.2", "snd_lib_error_set_handler");
    if (setAlsa) setAlsa(dropAlsaMessage);
    auto setWayland =
        (void (*)(WaylandHandler))symbolOf("libwayland-client.so.0", "wl_log_set_handler_client");
    if (setWayland) setWayland(dropWaylandMessage);
}

void startPlatform()
{
    initConsole();
    quietLibraries();
    stayOffAbsentSessionBus();
}

// Only a plain No gives a window; a question that could not be put at all
// means full screen, as any other answer does. Told to stop while the
// question is up (Ctrl+C, SIGINT, SIGTERM), the program ends at once, as a
// quit in the game does.
void askFullScreen(void (*play)(bool fullScreen))
{
    // The question shows the game's icon too; whether it loads is told
    // once, when the game window gets it.
    std::string reason;
    SDL_Surface* icon = loadIcon();
    DialogAnswer answer = askYesNo("GLIDONAUT", "Fullscreen?", icon, reason);
    SDL_FreeSurface(icon);
    if (answer == DialogStopped) return;
    // Whether the game does go full screen is known only once its window
    // can open.
    if (answer == DialogFailed)
        tellOnceVideoStarts("Couldn't ask whether to play full screen (" + reason +
                            "); going full screen");
    bool fullScreen = answer != DialogNo;
    suitRendererToWindow();
    play(fullScreen);
}

void runEveryFrame(bool (*due)(), bool (*frame)())
{
    (void)due;
    while (frame()) {
    }
}
