#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening a pipe for reading waits for a writer, and reading it waits for
// data: so the file is opened without waiting, and used only when it is a
// regular file. Then it reads as any file does.
SDL_RWops* openDataFile(const char* path)
{
    int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK) == 0) {
        if (FILE* stream = fdopen(file, "rb")) {
            SDL_RWops* data = SDL_RWFromFP(stream, 1);
            if (data) return data;
            fclose(stream);
            file = -1;
        }
    }
    if (file >= 0) close(file);
    SDL_SetError("Couldn't open %s", path);
    return nullptr;
}
