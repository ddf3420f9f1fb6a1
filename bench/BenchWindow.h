#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/WindowPresenter.h"
#include "render/Renderer.h"

namespace bench {

// A window the renderer draws into, presented as the game's window presents it (the same
// presenter: shared images on an X server, else SDL's window surface). Needs a display; the
// benchmark is skipped without one.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<rt::WindowPresenter> presenter;
    bool open(benchmark::State& state, int width, int height) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display");
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
        std::string error;
        if (window) presenter = std::make_unique<rt::WindowPresenter>(window);
        if (!presenter || !presenter->resize(width, height, error) || presenter->width() != width ||
            presenter->height() != height) {
            std::string why = "no " + std::to_string(width) + "x" + std::to_string(height) +
                              " window to draw into " + error;
            state.SkipWithError(why.c_str());
            return false;
        }
        return true;
    }
    std::vector<rt::PixelRect> present(rt::Renderer& r, rt::Stage& stage) {
        return presenter->present(r, stage);
    }
    // Until the server has copied the last frame presented.
    void finish() { presenter->finish(); }
    ~Window() {
        presenter.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

}  // namespace bench
