#include "platform/x11_window.h"

bool X11Window::find()
{
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
    return display && window;
}

void X11Window::lock()
{
    if (info.info.x11.lock_func) info.info.x11.lock_func();
}

void X11Window::unlock()
{
    if (info.info.x11.unlock_func) info.info.x11.unlock_func();
}
