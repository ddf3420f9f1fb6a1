// Command line, backend choice and start-up. Exit status: 0 when the run ended (script done,
// window closed or the game exited), 1 for a start-up error, 2 for a script error.
#include <CLI/CLI.hpp>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Config.h"
#include "GameApplication.h"
#include "Runtime.h"
#include "Startup.h"
#include "art/Library.h"
#include "backend/headless/ScriptRunner.h"
#include "backend/sdl/SdlWindow.h"
#include "display/Clip.h"
#include "media/SdlMixer.h"
#include "system/Date.h"
#include "system/Device.h"

namespace {

struct Options {
    bool headless = false;
    std::string script;
    bool demo = false;
    std::string device = "desktop";
    std::string lang = "en";
    std::string date;
    bool offline = false;
    std::optional<std::uint64_t> seed;
    std::optional<double> fps;
    std::string console;
    std::string trace;
    std::string screenshotDir;
    std::string assets = MAYDAY_SOURCE_DIR "/assets";
    std::string config = MAYDAY_SOURCE_DIR "/config/mayday.toml";
    std::string window;
    bool fullscreen = false;
};

// A start-up failure: the message names the file, setting or flag.
struct StartupError {
    std::string message;
};

struct Size {
    int width = 640;
    int height = 480;
};

Size parseWindow(const std::string& text) {
    Size s;
    char x = 0;
    std::string rest;
    std::istringstream in(text);
    if (!(in >> s.width >> x >> s.height) || (x != 'x' && x != 'X') || (in >> rest) ||
        s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384)
        throw StartupError{"--window: " + text + " is not a size WxH (e.g. 1280x960)"};
    return s;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::shared_ptr<rt::Runtime> startUp(const Options& o, const Size& window, bool loadAtOnce,
                                     bool withWindow) {
    auto device = rt::Device::profile(o.device);
    if (!device) throw StartupError{"--device: unknown device " + o.device};
    if (!rt::Device::validLanguage(o.lang))
        throw StartupError{"--lang: " + o.lang + " is not a language code (e.g. en, zh-CN)"};
    device->setLanguage(o.lang);
    if (!o.date.empty()) {
        auto d = rt::Date::parse(o.date);
        if (!d) throw StartupError{"--date: " + o.date + " is not a date YYYY-MM-DD"};
        device->setDate(*d);
    }
    if (o.fps && !(*o.fps > 0 && *o.fps <= 1000))
        throw StartupError{"--fps: the frame rate must be above 0 and at most 1000"};

    auto rt = rt::Runtime::create();
    if (!o.trace.empty() && !rt->trace().open(o.trace))
        throw StartupError{o.trace + ": cannot write the trace file (--trace)"};
    if (!o.console.empty() && !rt->console().open(o.console))
        throw StartupError{o.console + ": cannot write the console file (--console)"};
    rt->device() = *device;
    rt->random().reseed(o.seed ? *o.seed : o.demo ? mayday::kDemoSeed : rt::Random::clockSeed());
    rt->network().setReachable(!o.offline);

    auto& capture = rt->capture();
    capture.setSize(window.width, window.height);
    if (!o.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshotDir, ec);
        if (!std::filesystem::is_directory(o.screenshotDir, ec))
            throw StartupError{o.screenshotDir + ": cannot create the screenshot folder"};
        capture.setDirectory(o.screenshotDir);
    }

    try {
        auto config = mayday::Config::load(o.config);
        mayday::GameApplication::configure(config.links);
    } catch (const mayday::ConfigError& e) {
        throw StartupError{e.what()};
    }

    if (o.fps) rt->stage().setFrameRate(*o.fps);
    // Sounds play through the mixer they are made with: a window gets the audio device first.
    if (withWindow) rt::installAudio(*rt);
    try {
        mayday::startGame(rt, o.assets, loadAtOnce);
    } catch (const rt::ArtError& e) {
        throw StartupError{e.what()};
    }
    rt->startTicks();
    return rt;
}

// A run that the app ended because it could not go on is a start-up failure.
int finish(rt::Runtime& rt, int status) {
    if (rt.app().failure().empty()) return status;
    std::cerr << "mayday: " << rt.app().failure() << "\n";
    return 1;
}

// With a pacer, the script plays in a window at the pace of the real clock.
int runScript(const std::shared_ptr<rt::Runtime>& rt, std::istream& in,
              std::function<void(double)> pacer = {}) {
    rt::ScriptRunner runner(rt);
    if (pacer) runner.setPacer(std::move(pacer));
    try {
        runner.run(in);
    } catch (const rt::ScriptError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Rasters are large and short-lived: keep them out of the heap so that freeing one gives
    // its memory back (glibc would otherwise raise the threshold and keep them).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    Options o;
    CLI::App cli{"Mayday: a point-and-click escape game on a wrecked ship.", "mayday"};
    cli.set_version_flag("--version", std::string("mayday ") + MAYDAY_VERSION,
                         "Print the version and exit");
    cli.add_flag("--headless", o.headless, "No window: virtual clock, scripted input");
    auto* script = cli.add_option("--script", o.script,
                                  "Run the script FILE (\"-\" reads standard input); implies "
                                  "--headless unless --window is given")
                       ->type_name("FILE");
    auto* demo = cli.add_flag("--demo", o.demo,
                              "Run the shipped walkthrough script (assets/demo/walkthrough.txt)");
    script->excludes(demo);
    cli.add_option("--device", o.device, "desktop (default), android, iphone, iphone5, ipad, host")
        ->type_name("NAME")
        ->check(CLI::IsMember(rt::Device::profileNames()));
    cli.add_option("--lang", o.lang,
                   "User-interface language code the device reports (default: en)")
        ->type_name("CODE");
    cli.add_option("--date", o.date, "The device clock's date (default: today)")
        ->type_name("YYYY-MM-DD");
    cli.add_flag("--offline", o.offline, "The network is unreachable at start");
    cli.add_option("--seed", o.seed,
                   "Seed of the random source (default: from the clock; 1 with --demo)")
        ->type_name("N");
    cli.add_option("--fps", o.fps, "Stage frame rate (default: the art's)")->type_name("N");
    cli.add_option("--console", o.console, "Write every log-console text, one per line")
        ->type_name("FILE");
    cli.add_option("--trace", o.trace,
                   "Write one line per call into a service or platform facility")
        ->type_name("FILE");
    cli.add_option("--screenshot-dir", o.screenshotDir,
                   "Where `screenshot` without a path and F12 write PNGs")
        ->type_name("DIR");
    cli.add_option("--assets", o.assets, "The art, sound and demo folder (default: assets/)")
        ->type_name("DIR");
    cli.add_option("--config", o.config, "The configuration file (default: config/mayday.toml)")
        ->type_name("FILE");
    auto* window = cli.add_option("--window", o.window,
                                  "Window size (default 640x480); also the "
                                  "screenshot size")
                       ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "mayday: " << e.what() << "\n";
        return 1;
    }

    std::shared_ptr<rt::Runtime> rt;
    Size size;
    std::ifstream file;
    std::istream* in = nullptr;
    std::string scriptPath = o.demo ? o.assets + "/demo/walkthrough.txt" : o.script;
    bool wantsWindow = false;
    try {
        if (!o.window.empty()) size = parseWindow(o.window);
        if (!scriptPath.empty() && scriptPath != "-") {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(scriptPath, ec))
                throw StartupError{scriptPath + ": the script is missing"};
            file.open(scriptPath);
            if (!file) throw StartupError{scriptPath + ": cannot read the script"};
            in = &file;
        } else if (scriptPath == "-") {
            in = &std::cin;
        }
        const bool ticksWillRun = in || (!o.headless && hasDisplay());
        wantsWindow = !o.headless && (window->count() > 0 || o.fullscreen || !in);
        rt = startUp(o, size, !ticksWillRun, wantsWindow && hasDisplay());
    } catch (const StartupError& e) {
        std::cerr << "mayday: " << e.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mayday: start-up failed: " << e.what() << "\n";
        return 1;
    }

    rt::WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    options.fullscreen = o.fullscreen;
    if (in) {
        std::function<void(double)> pacer;
        if (wantsWindow && hasDisplay()) pacer = rt::openScriptWindow(*rt, options);
        if (wantsWindow && !pacer) std::cerr << "mayday: no window; running the script headless\n";
        return finish(*rt, runScript(rt, *in, std::move(pacer)));
    }
    if (o.headless || !wantsWindow) return 0;
    if (!hasDisplay()) {
        std::cerr << "mayday: no display; nothing to run (give --script FILE or --demo)\n";
        return 0;
    }
    rt->browser().setLaunching(true);
    return finish(*rt, rt::runWindow(*rt, options));
}
