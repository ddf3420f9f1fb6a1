// The game's own screens in a 1920 x 1440 window: the cost of a frame of the prologue, and the
// time from a pointer motion to the present that shows the drawn cursor there. Times are
// reported per frame and per motion (manual time), so that scripts/bench reads them as they are.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#include "BenchWindow.h"
#include "Runtime.h"
#include "Session.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "backend/headless/ScriptRunner.h"
#include "base/Config.h"
#include "clips/Intro.h"
#include "render/Renderer.h"
#include "services/SimulatedServices.h"

namespace {

constexpr int kW = 1920, kH = 1440;

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
// CPU time of the whole process, every thread.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The game started as the window runs it, on the virtual clock.
struct Game {
    mayday::Session session;  // the run's state, outliving the runtime
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt::ScriptRunner runner{rt};
    Game() {
        rt->capture().setSize(kW, kH);
        auto config = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
        mayday::GameApplication::configure(config.links);
        mayday::startGame(rt, MAYDAY_SOURCE_DIR "/assets", false);
        rt->startTicks();
        run("wait 6000\n");
    }
    void run(const std::string& lines) {
        std::istringstream in(lines);
        runner.run(in);
    }
};

Game& game() {
    static Game g;
    return g;
}

using bench::Window;

// One frame of the prologue: the tick (advance), the draw and the present, averaged over the
// whole prologue as a player sees it once after the menu (its art not yet drawn at this size);
// the frames that drew art into the cache and those that only composed are also counted apart.
void BM_PrologueFrame(benchmark::State& state) {
    Window w;
    if (!w.open(state, kW, kH)) return;
    Game& g = game();
    double drawing = 0, composing = 0, composingCpu = 0;
    int drawingFrames = 0, composingFrames = 0;
    for (auto _ : state) {
        g.run("tick 1\n");
        g.rt->library().clearCache();
        mayday::GameApplication::gotoMainMenu();
        rt::Renderer r;
        g.run("tick 2\n");
        w.present(r, g.rt->stage());
        g.run("click menu.playBtn\n");
        auto begin = Clock::now();
        for (int i = 0; i < clips::Intro::LAST_FRAME; ++i) {
            auto frameBegin = Clock::now();
            double cpuBegin = cpuSeconds();
            std::size_t drawnBefore = g.rt->library().rastersCached();
            g.rt->scheduler().runTicks(1);
            w.present(r, g.rt->stage());
            // A frame that drew art into the cache is a first drawing; the rest only compose.
            double took = seconds(Clock::now() - frameBegin);
            if (g.rt->library().rastersCached() != drawnBefore) {
                drawing += took;
                ++drawingFrames;
            } else {
                composing += took;
                composingCpu += cpuSeconds() - cpuBegin;
                ++composingFrames;
            }
        }
        w.finish();
        state.SetIterationTime(seconds(Clock::now() - begin) / clips::Intro::LAST_FRAME);
    }
    auto meanMs = [](double total, int frames) { return frames ? 1000 * total / frames : 0.0; };
    state.counters["drawing_frames"] = drawingFrames;
    state.counters["drawing_ms"] = meanMs(drawing, drawingFrames);
    state.counters["composing_frames"] = composingFrames;
    state.counters["composing_ms"] = meanMs(composing, composingFrames);
    // The CPU of every thread over a composing frame: the band threads' share of the work.
    state.counters["composing_cpu_ms"] = meanMs(composingCpu, composingFrames);
}
BENCHMARK(BM_PrologueFrame)->UseManualTime()->Iterations(1);

// A pointer circling on the game screen: each motion is followed by the pass the window makes
// (the pointer moves, the drawn cursor is placed at it, the frame is drawn and presented); a
// display tick falls after every fourth motion, as at 24 frames a second with motion at 100 Hz.
void BM_CursorMotion(benchmark::State& state) {
    Window w;
    if (!w.open(state, kW, kH)) return;
    Game& g = game();
    mayday::GameApplication::gotoMainGame();
    g.run("tick 2\n");
    auto cursor = g.rt->mouse().drawnCursor();
    if (!cursor) {
        state.SkipWithError("the game screen shows no drawn cursor");
        return;
    }
    rt::Renderer r;
    w.present(r, g.rt->stage());
    int i = 0;
    double waited = 0;
    for (auto _ : state) {
        ++i;
        double angle = i * 0.15;
        rt::Point p{320 + 150 * std::cos(angle), 240 + 110 * std::sin(angle)};
        auto begin = Clock::now();
        g.rt->pointer().moveTo(p.x, p.y);
        r.placeSprite(cursor, p);
        w.present(r, g.rt->stage());
        // Shown when the server has copied it: that wait is the present's part of the figure.
        auto handed = Clock::now();
        w.finish();
        auto shown = Clock::now();
        waited += seconds(shown - handed);
        state.SetIterationTime(seconds(shown - begin));
        if (i % 4 == 0) {
            g.rt->scheduler().runTicks(1);
            r.clearSprite();
            w.present(r, g.rt->stage());
        }
    }
    state.counters["present_ms"] =
        benchmark::Counter(1000 * waited, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CursorMotion)->UseManualTime();

}  // namespace
