#include "platform/platform.h"
#include "platform/linux/sdl_start.h"

#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/linux/display_check.h"
#include "platform/linux/sound_server.h"
#include "platform/linux/x11_errors.h"
#include "platform/linux/x11_monitors.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/start_failure.h"

// A game on a video driver that shows nothing would run on where nobody
// can see or stop it. That counts as SDL not starting, unless that driver
// was asked for by name. SDL does not say why the display would not do,
// so the game finds out, and names the display it tried.
static bool fellBackOnHiddenVideo()
{
    if (getenv("SDL_VIDEODRIVER")) return false;
    std::string why = whyNothingShows();
    if (why.empty()) return false;
    SDL_SetError("%s", why.c_str());
    return true;
}

// SDL 1.2's layer over SDL 2 reports success for a start of video that
// already failed once in this process (the full-screen question tries
// first), with video still off and no error text left. Shut down and
// started again, video fails again and says why.
static bool startVideo()
{
    for (int attempt = 0; attempt < 2; attempt++) {
        if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_SetError("video did not start");
    return false;
}

// SDL's sound goes through the desktop's sound server unless a driver
// that does without one (the disk, the dummy) was asked for by name.
static bool soundGoesThroughServer()
{
    const char* driver = getenv("SDL_AUDIODRIVER");
    return !driver || !*driver || strcmp(driver, "pulseaudio") == 0 || strcmp(driver, "alsa") == 0;
}

// A server that answers does so within milliseconds, a few hundred on a
// machine under heavy load.
const int kSoundServerAnswerMs = 3000;

// A machine without a usable sound device still plays the game, silently:
// video is started first and audio joins it, and when audio cannot start
// the sound bank reports each sample it then cannot load. A sound server
// that does not answer counts as no sound device.
static bool startSdl()
{
    if (!startVideo()) return false;
    if (soundGoesThroughServer() && soundServerHangs(kSoundServerAnswerMs))
        printf("  No sound: the sound server does not answer\n");
    else if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        printf("  No sound: %s\n", SDL_GetError());
    return true;
}

static std::string gLineOnceStarted;

void tellOnceVideoStarts(const std::string& line)
{
    gLineOnceStarted = line;
}

void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    endOnLostDisplay();
    pointSdlAtChosenMonitor();
    if (!startSdl()) endStartUp("Couldn't initialize SDL: %s\n", SDL_GetError());
    atexit(SDL_Quit);
    if (fellBackOnHiddenVideo()) endStartUp("Couldn't initialize SDL: %s\n", SDL_GetError());
    if (!gLineOnceStarted.empty()) printf("%s\n", gLineOnceStarted.c_str());

    setWindowIcon();

    openWindow(caption, width, height, bpp, fullScreen);
}

// Closing the sound joins SDL's mixing thread, which first sleeps two
// buffers' worth (some 190 ms) so that the last sound can play out, and
// which a sound server that has stopped answering (stopped, or hung on a
// Bluetooth device) never lets go. The close runs beside the main thread,
// which waits for it this long at most.
const int kSoundCloseMs = 1000;

static bool closeSoundWithin(int timeoutMs)
{
    struct Closing {
        std::mutex lock;
        std::condition_variable done;
        bool closed = false;
    };
    auto closing = std::make_shared<Closing>();
    std::thread([closing] {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard<std::mutex> hold(closing->lock);
        closing->closed = true;
        closing->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(closing->lock);
    return closing->done.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                  [&] { return closing->closed; });
}

// The window goes as soon as the game is over: the player sees nothing of
// what is left to stop. A sound that did not close is stuck in SDL for
// good, and any later SDL call would wait for it too, so the process ends
// here, leaving the device to the system.
void quitSdl()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_AUDIO) && !closeSoundWithin(kSoundCloseMs)) {
        printf("  The sound device did not close; ending without it\n");
        fflush(stdout);
        _exit(0);
    }
    SDL_Quit();
}
