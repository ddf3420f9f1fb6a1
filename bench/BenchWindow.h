#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "render/StageMapping.h"

namespace bench {

// A window whose surface the renderer draws into, presented as the game's window presents
// (needs a display; the benchmark is skipped without one).
struct Window {
    SDL_Window* window = nullptr;
    cairo_surface_t* surface = nullptr;
    bool open(benchmark::State& state, int width, int height) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display");
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
        SDL_Surface* ws = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!ws || ws->w != width || ws->h != height || ws->format->BytesPerPixel != 4) {
            std::string why = "no " + std::to_string(width) + "x" + std::to_string(height) +
                              " XRGB window surface";
            state.SkipWithError(why.c_str());
            return false;
        }
        surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                      CAIRO_FORMAT_RGB24, width, height, ws->pitch);
        return true;
    }
    void present(const std::vector<rt::PixelRect>& dirty) {
        std::vector<SDL_Rect> rects;
        for (auto& d : dirty) rects.push_back({d.x, d.y, d.width, d.height});
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    }
    ~Window() {
        if (surface) cairo_surface_destroy(surface);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

}  // namespace bench
