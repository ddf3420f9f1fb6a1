// Frame costs at 1920 x 1440 against the cost of copying one such frame (the budgets are
// ratios to BM_FrameCopy, printed by scripts/bench).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Runtime.h"
#include "art/Library.h"
#include "display/Clip.h"
#include "render/Renderer.h"

namespace {

constexpr int kW = 1920, kH = 1440;

// The menu screen from the shipped art with the drawn cursor on top, as the game shows it.
struct Scene {
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create();
    std::shared_ptr<rt::DisplayObject> cursor;
    Scene() {
        rt->library().load(std::string(MAYDAY_ASSETS) + "/art");
        rt->library().setDisplayScale(static_cast<double>(kW) / 640);
        for (const char* name : {"MainMenu", "Logotype"})
            if (rt->library().hasSymbol(name)) rt->stage().addChild(rt->library().build(name));
        cursor = rt->library().build("Cursor");
        rt->stage().addChild(cursor);
    }
    void movePointer(int i) { cursor->setPosition(100 + (i * 7) % 440, 100 + (i * 3) % 280); }
};

Scene& scene() {
    static Scene s;
    return s;
}

struct Target {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    ~Target() { cairo_surface_destroy(surface); }
};

void BM_FrameCopy(benchmark::State& state) {
    std::vector<unsigned char> a(static_cast<std::size_t>(kW) * kH * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

void BM_PointerFrame(benchmark::State& state) {
    Scene& s = scene();
    Target t;
    rt::Renderer r;
    r.render(s.rt->stage(), t.surface);
    int i = 0;
    for (auto _ : state) {
        s.movePointer(++i);
        benchmark::DoNotOptimize(r.render(s.rt->stage(), t.surface));
    }
}
BENCHMARK(BM_PointerFrame);

void BM_FullRedraw(benchmark::State& state) {
    Scene& s = scene();
    Target t;
    rt::Renderer r;
    r.render(s.rt->stage(), t.surface);
    for (auto _ : state) {
        r.reset();
        benchmark::DoNotOptimize(r.render(s.rt->stage(), t.surface));
    }
}
BENCHMARK(BM_FullRedraw);

void BM_UnchangedTick(benchmark::State& state) {
    Scene& s = scene();
    Target t;
    rt::Renderer r;
    r.render(s.rt->stage(), t.surface);
    std::size_t drawn = 0;
    for (auto _ : state) drawn += r.render(s.rt->stage(), t.surface).size();
    state.counters["rects"] = static_cast<double>(drawn);
}
BENCHMARK(BM_UnchangedTick);

// A 1920 x 1440 window whose surface the renderer draws into (needs a display).
struct Window {
    SDL_Window* window = nullptr;
    cairo_surface_t* surface = nullptr;
    bool open(benchmark::State& state) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display");
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, 0);
        SDL_Surface* ws = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!ws || ws->w != kW || ws->h != kH || ws->format->BytesPerPixel != 4) {
            state.SkipWithError("no 1920x1440 XRGB window surface");
            return false;
        }
        surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                      CAIRO_FORMAT_RGB24, kW, kH, ws->pitch);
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

// The whole stage redrawn and presented.
void BM_FullRedrawPresented(benchmark::State& state) {
    Window w;
    if (!w.open(state)) return;
    Scene& s = scene();
    rt::Renderer r;
    r.render(s.rt->stage(), w.surface);
    for (auto _ : state) {
        r.reset();
        w.present(r.render(s.rt->stage(), w.surface));
    }
}
BENCHMARK(BM_FullRedrawPresented);

// 300 ticks in which nothing changes: the frames that drew anything.
void BM_IdleTicks(benchmark::State& state) {
    Scene& s = scene();
    Target t;
    rt::Renderer r;
    // Every timeline at rest, as on a menu waiting for the player.
    std::function<void(rt::DisplayObject&)> rest = [&](rt::DisplayObject& o) {
        if (auto* clip = dynamic_cast<rt::Clip*>(&o)) clip->stop();
        if (auto* c = dynamic_cast<rt::Container*>(&o))
            for (auto& k : c->children()) rest(*k);
    };
    rest(s.rt->stage());
    r.render(s.rt->stage(), t.surface);
    s.rt->startTicks();
    double draws = 0;
    for (auto _ : state) {
        s.rt->scheduler().runTicks(1);
        if (!r.render(s.rt->stage(), t.surface).empty()) ++draws;
    }
    state.counters["draws"] = draws;
}
BENCHMARK(BM_IdleTicks)->Iterations(300);

// The same pointer frame drawn into a real window surface and presented (needs a display).
void BM_PointerFramePresented(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kW, kH, 0);
    SDL_Surface* ws = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!ws || ws->w != kW || ws->h != kH || ws->format->BytesPerPixel != 4) {
        state.SkipWithError("no 1920x1440 XRGB window surface");
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    cairo_surface_t* cs = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_RGB24, kW, kH, ws->pitch);
    Scene& s = scene();
    rt::Renderer r;
    r.render(s.rt->stage(), cs);
    SDL_UpdateWindowSurface(w);
    int i = 0;
    for (auto _ : state) {
        s.movePointer(++i);
        auto dirty = r.render(s.rt->stage(), cs);
        std::vector<SDL_Rect> rects;
        for (auto& d : dirty) rects.push_back({d.x, d.y, d.width, d.height});
        SDL_UpdateWindowSurfaceRects(w, rects.data(), static_cast<int>(rects.size()));
    }
    cairo_surface_destroy(cs);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PointerFramePresented);

}  // namespace

BENCHMARK_MAIN();
