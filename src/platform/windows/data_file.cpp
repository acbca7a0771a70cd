#include "platform/platform.h"

#include <SDL.h>
#include <windows.h>

// Only a file on disk is read: a folder or a device under a data file's name
// is reported as a missing file is. The file is looked at first, then opened
// by SDL as any file is.
SDL_RWops* openDataFile(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool onDisk = false;
    if (file != INVALID_HANDLE_VALUE) {
        onDisk = GetFileType(file) == FILE_TYPE_DISK;
        CloseHandle(file);
    }
    if (!onDisk) {
        SDL_SetError("Couldn't open %s", path);
        return nullptr;
    }
    return SDL_RWFromFile(path, "rb");
}
