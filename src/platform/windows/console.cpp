#include "platform/windows/console.h"

#include <windows.h>
#include <cstdio>

// SDL's main shim has pointed standard output and standard error at
// stdout.txt and stderr.txt beside the program (and takes them away again
// at the end where nothing was written): that is where the messages of a
// game started by a double-click go. The game is a windowed program, so no
// console window of its own pops up; started from a console (cmd,
// PowerShell), it joins that console and writes its messages there, on the
// console device. (Wine hands a windowed program its starter's console
// already, which it then cannot join again.) Where there is no console,
// "CON" would open on nothing and every message would be lost: the files
// stay.
//
// Windows' C library holds back a line-buffered file's output until the
// buffer fills, so each message is written out as soon as it is printed.
void initConsole()
{
    if (GetConsoleWindow() || AttachConsole(ATTACH_PARENT_PROCESS)) {
        freopen("CON", "wt", stdout);
        freopen("CON", "wt", stderr);
    }
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
}
