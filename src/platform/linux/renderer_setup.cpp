#include "platform/linux/renderer_setup.h"

#include <sched.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Mesa's software renderer (llvmpipe: virtual machines, remote desktops,
// machines without a GL driver) starts one rasteriser thread per core the
// program may run on and hands each picture to all of them, 166 times a
// second at the game's pace. Two threads share the 800 x 600 picture well,
// even the densest track a player can build; every further thread takes
// less off the frame and costs CPU to wake, and on a busy machine the
// frame waits for the last of them the scheduler gets to (doc/renderer.md
// has the figures). A picture drawn at a full screen's size has that many
// more pixels: it gets a thread for every so many of them, never more than
// the cores the game may run on. The variable belongs to that renderer
// alone; a GPU driver does not read it.
const char* const kRasteriserThreadsVariable = "LP_NUM_THREADS";

// SDL 1.2's layer over SDL 2 draws an OpenGL program into a framebuffer of
// its own and copies that to the window at every swap, so that it can
// scale the picture to a screen of another size. Full screen needs that:
// it is how the picture fills the screen between black bars. A window of
// the picture's own size does not, and without the copy every frame is
// one full-window pass cheaper. Full screen, the copy scales the picture
// with one linear sample per screen pixel, which on the software renderer
// costs more than drawing the picture at the screen's size: the game draws
// it there itself (see picturePlace). The classic SDL 1.2 has no such copy
// and ignores the variable.
const char* const kCompatScalingVariable = "SDL12COMPAT_OPENGL_SCALING";

// Mesa keeps the shaders it has compiled in a cache folder, under an index
// file that it maps into memory; on a disk that is full, its first write
// there kills the game with SIGBUS, from Mesa's own cache thread, at the
// start. So the folder the cache would go in (MESA_SHADER_CACHE_DIR, else
// mesa_shader_cache in XDG_CACHE_HOME or in the home folder's .cache), or
// the nearest folder of that path that is there, has to take a real write
// of some size first; where it cannot, this run goes without the cache.
// The few shaders the game needs are compiled at every start all the same.
const char* const kShaderCacheOffVariable = "MESA_SHADER_CACHE_DISABLE";
const size_t kShaderCacheProbeBytes = 256 * 1024;

static std::string shaderCacheFolder()
{
    const char* named = getenv("MESA_SHADER_CACHE_DIR");
    if (named && *named) return named;
    const char* cache = getenv("XDG_CACHE_HOME");
    if (cache && *cache) return std::string(cache) + "/mesa_shader_cache";
    // Mesa takes the home folder from the user's entry in the password
    // database, not from HOME.
    const passwd* user = getpwuid(getuid());
    const char* home = user ? user->pw_dir : nullptr;
    return home && *home ? std::string(home) + "/.cache/mesa_shader_cache" : std::string();
}

static bool folderTakesAWrite(std::string folder)
{
    struct stat status;
    while (!folder.empty() && (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))) {
        size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    if (folder.empty()) folder = "/";
    std::string probe = folder + "/.glidonaut-cache-probe-XXXXXX";
    int file = mkstemp(&probe[0]);
    if (file < 0) return false;
    unlink(probe.c_str());
    std::vector<char> block(64 * 1024, 0x5a);
    size_t written = 0;
    while (written < kShaderCacheProbeBytes) {
        ssize_t n = write(file, block.data(), block.size());
        if (n <= 0) break;
        written += (size_t)n;
    }
    close(file);
    return written >= kShaderCacheProbeBytes;
}

static void leaveOutAShaderCacheThatCannotWrite()
{
    if (getenv(kShaderCacheOffVariable) || getenv("MESA_GLSL_CACHE_DISABLE")) return;
    std::string folder = shaderCacheFolder();
    if (!folder.empty() && !folderTakesAWrite(folder)) setenv(kShaderCacheOffVariable, "true", 1);
}

void suitRendererToWindow()
{
    // setenv without overwriting leaves a variable the player set alone,
    // even an empty one.
    setenv(kCompatScalingVariable, "0", 0);
    leaveOutAShaderCacheThatCannotWrite();
}

// The layer's own reading of its variable: the copy stays unless the
// variable is set to a number that is 0.
bool compatCopiesPicture()
{
    const char* value = getenv(kCompatScalingVariable);
    return !value || atoi(value) != 0;
}

static int coresToRunOn()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}

// The renderer's start, its framebuffer and each rasteriser thread take
// room in the address space, and a limit below what the threads need ends
// the game at its start, in the renderer's own thread set-up or in its
// compiler. The figures in the header leave some room over what the
// renderer was measured to take (doc/renderer.md).
int rasteriserThreadsWithin(long long bytesLeft, int width, int height, int threads)
{
    if (bytesLeft < 0) return threads;
    long long spare = bytesLeft - kRendererStartBytes - kRendererBytesPerPixel * width * height;
    long long affordable = spare > 0 ? spare / kBytesPerRasteriserThread : 0;
    return (int)std::min<long long>(threads, affordable);
}

// The address space the game may still take: its limit less what it holds
// now, or -1 where there is no limit.
long long addressSpaceLeft()
{
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    long long used = 0;
    if (FILE* status = fopen("/proc/self/statm", "r")) {
        long pages = 0;
        if (fscanf(status, "%ld", &pages) == 1) used = (long long)pages * sysconf(_SC_PAGESIZE);
        fclose(status);
    }
    return std::max(0LL, (long long)limit.rlim_cur - used);
}

int rasteriserThreadsFor(int width, int height)
{
    long pixels = (long)width * height;
    int threads = (int)((pixels + kPixelsPerRasteriserThread - 1) / kPixelsPerRasteriserThread);
    threads = std::max(1, std::min(threads, coresToRunOn()));
    return rasteriserThreadsWithin(addressSpaceLeft(), width, height, threads);
}

void suitRendererToFrame(int width, int height)
{
    setenv(kRasteriserThreadsVariable, std::to_string(rasteriserThreadsFor(width, height)).c_str(), 0);
}
