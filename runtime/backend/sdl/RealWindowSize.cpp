/*
 * Asks the X server for the window's width and height, leaving both untouched and returning false
 * whenever it cannot.
 */
#include "backend/sdl/RealWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace rt {

bool realWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
            w = a.width;
            h = a.height;
            return true;
        }
    }
#else
    (void)window;
    (void)w;
    (void)h;
#endif
    return false;
}

}  // namespace rt
