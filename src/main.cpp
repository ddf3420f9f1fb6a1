// Command line, backend choice and start-up. Exit status: 0 when the run ended (script done,
// window closed or the game exited), 1 for a start-up error, 2 for a script error.
#include <CLI/CLI.hpp>

#include <malloc.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssetLoader.h"
#include "DataFolders.h"
#include "Runtime.h"
#include "Session.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "art/Library.h"
#include "backend/headless/ScriptRunner.h"
#include "backend/sdl/SdlMixer.h"
#include "backend/sdl/SdlWindow.h"
#include "base/Config.h"
#include "display/Clip.h"
#include "log/FrameLog.h"
#include "mobile/SYS.h"
#include "mobile/ShareConfig.h"
#include "services/SimulatedServices.h"
#include "system/Date.h"
#include "system/Device.h"
#include "system/Folders.h"
#include "system/FromChars.h"

namespace {

// The command line as typed, before most checks. An empty string means the option was left out,
// which is why refuseEmptyValues turns away one given as empty. main fills assets and config with
// the default folders before parsing.
struct Options {
    bool headless = false;
    std::string script;
    bool demo = false;
    std::string device = "desktop";
    std::string lang = "en";
    std::string date;
    bool offline = false;
    std::string seed;  // checked by parseSeed
    std::string fps;   // checked by parseFps
    std::string console;
    std::string trace;
    std::string screenshotDir;
    std::string assets;  // the installed data or the source tree's, by where the binary is
    std::string config;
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

// Digits, x (or X), digits: nothing else, not even a blank or a sign.
Size parseWindow(const std::string& text) {
    Size s;
    const char* end = text.data() + text.size();
    auto digits = [&](const char* from, int& v) {
        if (from == end || *from < '0' || *from > '9') return static_cast<const char*>(nullptr);
        auto [p, ec] = std::from_chars(from, end, v);
        return ec == std::errc() ? p : nullptr;
    };
    const char* p = digits(text.data(), s.width);
    if (p && p != end && (*p == 'x' || *p == 'X'))
        p = digits(p + 1, s.height);
    else
        p = nullptr;
    if (p != end || s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384)
        throw StartupError{"--window: " + text +
                           " is not a size WxH with each side 1 to 16384 (e.g. 1280x960)"};
    return s;
}

// A whole number from 0 to 2^64-1, in decimal digits only (no sign, blank or fraction).
std::uint64_t parseSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that isn't a digit, so 12a leaves p short of end,
    // and 2^64 or more sets ec to an out-of-range error. Both count as failures.
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || text[0] < '0' || text[0] > '9' || ec != std::errc() || p != end)
        throw StartupError{"--seed: " + text + " is not a whole number from 0 to " +
                           std::to_string(std::numeric_limits<std::uint64_t>::max())};
    return v;
}

double parseFps(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = rt::fromChars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || !(v > 0 && v <= 1000))
        throw StartupError{"--fps: " + text + " is not a frame rate above 0 and at most 1000"};
    return v;
}

// An option given with an empty value would otherwise pass for the option left out.
void refuseEmptyValues(const CLI::App& cli) {
    for (const CLI::Option* opt : cli.get_options()) {
        if (opt->get_type_size() == 0 || opt->count() == 0) continue;
        for (const auto& value : opt->results()) {
            if (!value.empty()) continue;
            std::string name = opt->get_name(false, true);
            if (name == "--script")
                throw StartupError{"--script: the file name is empty (\"-\" reads standard input)"};
            throw StartupError{name + ": the value is empty"};
        }
    }
}

// loader is kept because finish needs it after the run, to have the art still unread looked at.
struct Started {
    std::shared_ptr<rt::Runtime> runtime;
    std::shared_ptr<mayday::AssetLoader> loader;
};

// The values of the options, checked before anything opens or loads.
struct Checked {
    rt::Device device;
    // An empty fps leaves the stage's own rate, an empty seed lets startUp choose one.
    std::optional<double> fps;
    std::optional<std::uint64_t> seed;
};

// Builds the device from its profile, then puts the language and, if given, the date on it; the
// runtime gets it in startUp. A wrong value ends here, before a trace or console file has been
// created.
Checked check(const Options& o) {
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
    Checked c{*device, std::nullopt, std::nullopt};
    if (!o.fps.empty()) c.fps = parseFps(o.fps);
    if (!o.seed.empty()) c.seed = parseSeed(o.seed);
    return c;
}

// What could not be written to the --trace and --console files, one message each.
std::vector<std::string> lostOutput(const Options& o, rt::Runtime& rt) {
    std::vector<std::string> lost;
    if (!rt.trace().writeError().empty())
        lost.push_back(o.trace + ": cannot write the trace file (" + rt.trace().writeError() +
                       ") (--trace)");
    if (!rt.console().writeError().empty())
        lost.push_back(o.console + ": cannot write the console file (" + rt.console().writeError() +
                       ") (--console)");
    return lost;
}

Started startUp(const Options& o, const Checked& checked, const Size& window, bool loadAtOnce,
                bool withWindow) {
    const auto& fps = checked.fps;
    const auto& seed = checked.seed;
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    std::shared_ptr<mayday::AssetLoader> loader;
    if (!o.trace.empty() && !rt->trace().open(o.trace))
        throw StartupError{o.trace + ": cannot write the trace file (--trace)"};
    if (!o.console.empty() && !rt->console().open(o.console))
        throw StartupError{o.console + ": cannot write the console file (--console)"};
    // When each frame reached the screen, for scripts/bench to measure the waits from outside.
    if (const char* log = std::getenv("MAYDAY_FRAME_LOG"); log && *log && !rt::FrameLog::open(log))
        throw StartupError{std::string(log) + ": cannot write the frame log (MAYDAY_FRAME_LOG)"};
    rt->device() = checked.device;
    rt->random().reseed(seed ? *seed : o.demo ? mayday::kDemoSeed : rt::Random::clockSeed());
    rt->network().setReachable(!o.offline);

    auto& capture = rt->capture();
    capture.setSize(window.width, window.height);
    if (!o.screenshotDir.empty()) {
        std::string why = rt::unwritableFolder(o.screenshotDir);
        if (!why.empty())
            throw StartupError{o.screenshotDir + ": cannot write screenshots there (" + why +
                               ") (--screenshot-dir)"};
        capture.setDirectory(o.screenshotDir);
    }

    gui::PlayerAids::Settings aids;
    try {
        auto config = mayday::Config::load(o.config);
        aids.hotspotReveal = config.aids.hotspotReveal;
        mayday::GameApplication::configure(config.links);
        mobile::SYS::configure(config.ads);
        rt->simulation()->gameCenter->setSignInFails(config.gameServices.signInFails);
        rt->simulation()->gameCenter->setPlayer(config.gameServices.playerAlias,
                                                config.gameServices.playerId);
        mobile::ShareConfig::configure(config.share);
    } catch (const mayday::ConfigError& e) {
        throw StartupError{e.what()};
    }

    if (fps) rt->stage().setFrameRate(*fps);
    // Sounds play through the mixer they are made with: a window gets the audio device first.
    if (withWindow) rt::installAudio(*rt);
    try {
        loader = mayday::startGame(rt, o.assets, loadAtOnce, aids);
    } catch (const rt::ArtError& e) {
        throw StartupError{e.what()};
    }
    rt->startTicks();
    // The start-up's own lines already failed to reach a file that takes no bytes.
    if (auto lost = lostOutput(o, *rt); !lost.empty()) throw StartupError{lost.front()};
    return {rt, loader};
}

// A run that the app ended because it could not go on is a start-up failure. So is one that
// ended before the preloader was through, if the art it had not read yet is broken. A trace
// or console that lost lines makes the run fail too: nobody reads a record with holes in it
// as the whole run.
int finish(const Options& o, const Started& s, int status) {
    auto& rt = *s.runtime;
    auto lost = lostOutput(o, rt);
    std::string why;
    if (!rt::FrameLog::close(why))
        lost.push_back(std::string(std::getenv("MAYDAY_FRAME_LOG")) +
                       ": cannot write the frame log (" + why + ") (MAYDAY_FRAME_LOG)");
    for (const auto& message : lost) std::cerr << "mayday: " << message << "\n";
    if (!lost.empty() && status == 0) status = 1;
    if (rt.app().failure().empty() && status == 0 && s.loader) {
        try {
            s.loader->finish();
        } catch (const rt::ArtError& e) {
            rt.app().fail(e.what());
        }
    }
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
        std::cerr << "mayday: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Rasters are large and short-lived: keep them out of the heap so that freeing one gives
    // its memory back (glibc would otherwise raise the threshold and keep them). The browser's
    // allocator has no such setting.
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Each thread that allocates (the band, strip and drawing-ahead threads, librsvg's) would
    // otherwise get a heap of its own, and each keeps pages it freed: two heaps share them.
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
    Options o;
    const mayday::DataFolders folders = mayday::defaultDataFolders();
    o.assets = folders.assets.string();
    o.config = folders.config.string();
    CLI::App cli{"Mayday: a point-and-click escape game on a wrecked ship.", "mayday"};
    cli.set_version_flag("--version", std::string("mayday ") + MAYDAY_VERSION,
                         "Print the version and exit");
    cli.add_flag("--headless", o.headless, "No window: virtual clock, scripted input");
    auto* script = cli.add_option("--script", o.script,
                                  "Run the script FILE (\"-\" reads standard input); implies "
                                  "--headless unless --window is given")
                       ->type_name("FILE");
    auto* demo = cli.add_flag(
        "--demo", o.demo,
        "Run the shipped walkthrough script (demo/walkthrough.txt of the --assets folder)");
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
    cli.add_option(
           "--seed", o.seed,
           "Seed of the random source, 0 to 2^64-1 (default: from the clock; 1 with --demo)")
        ->type_name("N");
    cli.add_option("--fps", o.fps, "Stage frame rate, above 0 and at most 1000 (default: 24)")
        ->type_name("N");
    cli.add_option("--console", o.console, "Write every log-console text, one per line")
        ->type_name("FILE");
    cli.add_option("--trace", o.trace,
                   "Write one line per call into a service or platform facility")
        ->type_name("FILE");
    cli.add_option("--screenshot-dir", o.screenshotDir,
                   "Where `screenshot` without a path and F12 write PNGs")
        ->type_name("DIR");
    cli.add_option("--assets", o.assets,
                   "The art, sound and demo folder (default: /usr/share/games/mayday for the "
                   "game installed in /usr/games, else the source tree's assets/)")
        ->type_name("DIR");
    cli.add_option("--config", o.config,
                   "The configuration file (default: mayday.toml in the installed data folder, "
                   "else the source tree's config/mayday.toml)")
        ->type_name("FILE");
    auto* window = cli.add_option("--window", o.window,
                                  "Window size (default 640x480); also the "
                                  "screenshot size")
                       ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");

    try {
        cli.parse(argc, argv);
        refuseEmptyValues(cli);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "mayday: " << e.what() << "\n";
        return 1;
    } catch (const StartupError& e) {
        std::cerr << "mayday: " << e.message << "\n";
        return 1;
    }

    // The run's state, current until main returns; declared before the run so that it
    // outlives the runtime and what the stage holds.
    mayday::Session session;
    Started started;
    Size size;
    std::ifstream file;
    std::istream* in = nullptr;
    std::string scriptPath = o.demo ? o.assets + "/demo/walkthrough.txt" : o.script;
    bool wantsWindow = false;
    std::string noWindow;  // why no window can be opened, when one is wanted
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
        const Checked checked = check(o);
        wantsWindow = !o.headless && (window->count() > 0 || o.fullscreen || !in);
        // Asked before anything loads, so that a window that cannot open fails at once.
        if (wantsWindow) noWindow = rt::windowUnavailable();
        // The game itself needs a window: a run that no one could see is no run.
        if (wantsWindow && !in && !noWindow.empty()) throw StartupError{noWindow};
        const bool withWindow = wantsWindow && noWindow.empty();
        started = startUp(o, checked, size, !(in || withWindow), withWindow);
    } catch (const StartupError& e) {
        std::cerr << "mayday: " << e.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "mayday: start-up failed: " << e.what() << "\n";
        return 1;
    }

    const auto& rt = started.runtime;
    rt::WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    options.fullscreen = o.fullscreen;
    options.screenshotDir = o.screenshotDir;
    if (in) {
        std::function<void(double)> pacer;
        if (wantsWindow && noWindow.empty()) pacer = rt::openScriptWindow(*rt, options);
        if (!noWindow.empty()) std::cerr << "mayday: " << noWindow << "\n";
        if (wantsWindow && !pacer) std::cerr << "mayday: no window; running the script headless\n";
        return finish(o, started, runScript(rt, *in, std::move(pacer)));
    }
    if (!wantsWindow) return 0;
    rt->browser().setLaunching(true);
    return finish(o, started, rt::runWindow(*rt, options));
}
