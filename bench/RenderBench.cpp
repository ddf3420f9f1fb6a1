// Frame costs at 1920 x 1440 against the cost of copying one such frame (the budgets are
// ratios to BM_FrameCopy, printed by scripts/bench).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <functional>
#include <vector>

#include "BenchWindow.h"
#include "Runtime.h"
#include "art/Library.h"
#include "display/Clip.h"
#include "render/Renderer.h"
#include "services/SimulatedServices.h"

namespace {

constexpr int kW = 1920, kH = 1440;

// The menu screen from the shipped art with the drawn cursor on top, as the game shows it.
struct Scene {
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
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

BENCHMARK_MAIN();
