#include "app/startup.h"
#include "platform/platform.h"

// The program's entry, the same on every platform: the platform's own
// start, the full-screen question, and the game played with its answer.
int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    startPlatform();
    askFullScreen(playGame);
    return 0;
}
