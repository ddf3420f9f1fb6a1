// The window's size in the page: the canvas's box in device pixels. SDL's own figure for it is
// the box in CSS pixels, which a phone shows blurred at two or three times that size, and SDL
// sets its window back to that figure whenever the viewport changes (the phone turned): the
// window is sized again here to the device's pixels, so that the game draws at them.
#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "backend/sdl/RealWindowSize.h"

namespace rt {

bool realWindowSize(SDL_Window* window, int& w, int& h) {
    // Larger than this a canvas costs more memory than it shows detail.
    constexpr double kLongestSide = 4096;
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth <= 0 || cssHeight <= 0)
        return false;
    double ratio = std::min(std::max(1.0, emscripten_get_device_pixel_ratio()),
                            kLongestSide / std::max(cssWidth, cssHeight));
    w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetWindowSize(window, &sdlWidth, &sdlHeight);
    if (sdlWidth != w || sdlHeight != h) SDL_SetWindowSize(window, w, h);
    return true;
}

}  // namespace rt
