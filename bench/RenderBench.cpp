// Frame costs at 1920 x 1440 against the cost of compositing one such frame (the budgets are
// ratios to BM_Composite, printed by scripts/bench; BM_FrameCopy is kept for the record).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "BenchWindow.h"
#include "Runtime.h"
#include "art/Library.h"
#include "art/RasterCache.h"
#include "display/Clip.h"
#include "render/Renderer.h"
#include "services/SimulatedServices.h"

namespace {

constexpr int kW = 1920, kH = 1440;

// The menu screen from the shipped art with the drawn cursor on top, as the game shows it in a
// window `width` pixels wide.
struct Scene {
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
    std::shared_ptr<rt::DisplayObject> cursor;
    explicit Scene(int width = kW) {
        rt->library().load(std::string(MAYDAY_ASSETS) + "/art");
        rt->library().setDisplayScale(static_cast<double>(width) / 640);
        // As the game's window sets it for its size.
        rt->library().setCacheBudget(rt::RasterCache::budgetForFrame(width, width * 3 / 4));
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

// The yardstick: one cairo OVER of a full frame of translucent ARGB pixels onto the RGB24
// frame, what every composed frame does at least once. Translucent everywhere, so that no
// fast path for opaque or empty runs of pixels makes it cheaper than blending.
void BM_Composite(benchmark::State& state) {
    Target t;
    cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_t* paint = cairo_create(art);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kW, kH);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.9, 0.2, 0.1, 0.4);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.1, 0.3, 0.8, 0.7);
    cairo_set_source(paint, ramp);
    cairo_paint(paint);
    cairo_pattern_destroy(ramp);
    cairo_destroy(paint);
    cairo_t* cr = cairo_create(t.surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (auto _ : state) {
        cairo_set_source_surface(cr, art, 0, 0);
        cairo_paint(cr);
        cairo_surface_flush(t.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(t.surface));
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(art);
}
BENCHMARK(BM_Composite);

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

using bench::Window;

// The whole stage redrawn and presented.
void BM_FullRedrawPresented(benchmark::State& state) {
    Window w;
    if (!w.open(state, kW, kH)) return;
    Scene& s = scene();
    rt::Renderer r;
    w.present(r, s.rt->stage());
    for (auto _ : state) {
        r.reset();
        w.present(r, s.rt->stage());
    }
}
BENCHMARK(BM_FullRedrawPresented);

// The menu as drawn in a window `width` pixels wide (4:3).
Scene& sceneAt(int width) {
    static std::map<int, Scene> scenes;
    return scenes.try_emplace(width, width).first->second;
}

// The same at another size, to see whether a frame's cost grows with its pixels alone.
void BM_FullRedrawPresentedAt(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    Window w;
    if (!w.open(state, width, width * 3 / 4)) return;
    Scene& s = sceneAt(width);
    rt::Renderer r;
    w.present(r, s.rt->stage());
    for (auto _ : state) {
        r.reset();
        w.present(r, s.rt->stage());
    }
}
BENCHMARK(BM_FullRedrawPresentedAt)->Arg(3840);

// The whole stage drawn the first time at a size, as after the window was made that size:
// nothing rasterised at that scale yet, a new renderer, and frame buffers never written (the
// window's own included). Manual time: from the first present to the server's copy of it.
void BM_ColdRedrawPresented(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    Scene& s = sceneAt(width);
    for (auto _ : state) {
        Window w;
        if (!w.open(state, width, height)) return;
        s.rt->library().clearCache();
        rt::Renderer r;
        auto begin = std::chrono::steady_clock::now();
        w.present(r, s.rt->stage());
        w.finish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}
BENCHMARK(BM_ColdRedrawPresented)->Arg(1920)->Arg(3840)->UseManualTime()->Iterations(1);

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
    Window w;
    if (!w.open(state, kW, kH)) return;
    Scene& s = scene();
    rt::Renderer r;
    w.present(r, s.rt->stage());
    int i = 0;
    for (auto _ : state) {
        s.movePointer(++i);
        w.present(r, s.rt->stage());
    }
}
BENCHMARK(BM_PointerFramePresented);

}  // namespace

// The game's heap: large allocations (rasters, frame buffers) mapped and given back, as
// src/main.cpp sets it, so that first touches cost here what they cost in the game.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
