#include "Soak.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "Runtime.h"
#include "Session.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "backend/headless/ScriptCommand.h"
#include "backend/headless/ScriptRunner.h"
#include "base/Config.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "log/DebugLog.h"
#include "mobile/SYS.h"
#include "mobile/ShareConfig.h"
#include "scenario/ShipTables.h"
#include "services/SimulatedServices.h"
#include "system/Device.h"

namespace soak {

namespace {

// A sparkle lives 33 frames: this much quiet time at the shipped 24 frames a second is over
// 40 of them.
constexpr const char* kQuietWait = "wait 2000";
// Overlays that a click on them closes, besides the dialogs.
bool closedByClick(const std::string& name) {
    return name.find("Interstitial") != std::string::npos;
}

std::string parentOf(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return path[0] == '@' ? "" : "@root";
    return path.substr(0, dot);
}

std::string lastPart(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Whether the object and all its ancestors are visible.
bool shown(const std::map<std::string, const DumpLine*>& byPath, std::string path) {
    while (!path.empty()) {
        auto it = byPath.find(path);
        if (it == byPath.end() || !it->second->visible) return false;
        if (path == "@stage") return true;
        path = path == "@root" ? "@stage" : parentOf(path);
    }
    return true;
}

std::optional<DumpLine> parseDump(const std::string& line) {
    std::istringstream in(line);
    std::string word, visible, frame;
    DumpLine d;
    if (!(in >> word >> d.path >> d.className >> visible >> frame) || word != "dump")
        return std::nullopt;
    d.visible = visible == "visible=1";
    if (std::sscanf(frame.c_str(), "frame=%d/%d", &d.frame, &d.frames) != 2) return std::nullopt;
    return d;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

const char* startName(Start s) {
    switch (s) {
        case Start::Preloader:
            return "preloader";
        case Start::Menu:
            return "menu";
        case Start::Game:
            return "game";
        case Start::Over:
            return "over";
    }
    return "?";
}

Run::Run(const Options& options, const std::string& device, Start start, std::ostream* save)
    : options_(options), device_(device), start_(start), save_(save) {
    // The same seed plays the same events on each device and start, shifted apart.
    std::seed_seq seq{options.seed, std::uint64_t(std::hash<std::string>{}(device)),
                      std::uint64_t(start)};
    random_.seed(seq);
    startGame();
    reach();
}

Run::~Run() {
    runner_.reset();
    runtime_.reset();
    rt::DebugLog::Capture quiet;  // what the run's state writes as it goes
    session_.reset();
}

void Run::startGame() {
    rt::DebugLog::Capture quiet;
    runner_.reset();
    runtime_.reset();
    session_.reset();
    session_ = std::make_unique<mayday::Session>();
    runtime_ = rt::Runtime::create(rt::SimulatedServices::make);
    runtime_->device() = *rt::Device::profile(device_);
    // The walkthrough solves the radio dial from the faces it starts on with the demo's seed.
    const std::uint64_t gameSeed = start_ == Start::Over ? mayday::kDemoSeed : options_.seed;
    runtime_->random().reseed(gameSeed);
    auto config = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
    mayday::GameApplication::configure(config.links);
    mobile::SYS::configure(config.ads);
    mobile::ShareConfig::configure(config.share);
    runtime_->simulation()->gameCenter->setSignInFails(config.gameServices.signInFails);
    runtime_->simulation()->gameCenter->setPlayer(config.gameServices.playerAlias,
                                                  config.gameServices.playerId);
    mayday::startGame(runtime_, MAYDAY_SOURCE_DIR "/assets", false);
    runtime_->startTicks();
    runtime_->trace().setObserver([this](const std::string& l) {
        if (l.rfind("dump ", 0) == 0) trace_.push_back(l);
    });
    runner_ = std::make_unique<rt::ScriptRunner>(runtime_);
    held_.reset();
    targets_.clear();
    if (save_) *save_ << "# new run: --device " << device_ << " --seed " << gameSeed << "\n";
}

// Brings the game to the run's first screen the way a player would.
void Run::reach() {
    std::vector<std::string> lines{"tick 1"};
    if (start_ != Start::Preloader) lines = {"tick 12", "wait 5500"};
    if (start_ == Start::Game)
        lines.insert(lines.end(),
                     {"click menu.playBtn", "wait 1000", "click intro.skipBtn", "tick 2"});
    if (start_ == Start::Over) {
        // The shipped walkthrough up to the rescue; its screenshots are left out.
        std::ifstream in(MAYDAY_SOURCE_DIR "/assets/demo/walkthrough.txt");
        lines.clear();
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("click replayBtn", 0) == 0) break;
            if (l.rfind("screenshot", 0) != 0) lines.push_back(l);
        }
    }
    for (auto& l : lines) {
        if (runner_->exited()) break;
        // An ad may cover the stage on the phones: closed as a player would, then again.
        if (!line(l)) {
            closeOverlays("reaching the " + std::string(startName(start_)) + " screen");
            line(l);
        }
    }
}

// Runs one script line; false when it failed as a script line may (a target that is not on
// show, no dialog to answer). A fault of the code (a logic error) is a finding.
bool Run::line(const std::string& text) {
    rt::DebugLog::Capture quiet;
    ++lineNumber_;
    auto parsed = rt::parseScriptLine(text);
    if (!parsed.error.empty())
        throw Failure{"the soak wrote a line that does not parse: " + text + ": " + parsed.error};
    if (!parsed.command) return true;  // a comment or a blank line
    bool ok = true;
    try {
        runner_->execute(*parsed.command);
        if (save_) *save_ << text << "\n";
    } catch (const std::runtime_error& e) {
        // Refused before it acted: saved as a comment, so that the game plays the saved
        // lines as the soak did (it stops at a refused line).
        if (save_) *save_ << "# " << text << " (refused: " << e.what() << ")\n";
        ++errors_;
        ok = false;
    } catch (const std::exception& e) {
        throw Failure{"\"" + text + "\": " + typeid(e).name() + ": " + e.what()};
    }
    if (!runtime_->app().failure().empty())
        throw Failure{"the game failed after \"" + text + "\": " + runtime_->app().failure()};
    return ok;
}

std::vector<DumpLine> Run::dump() {
    trace_.clear();
    line("dump");
    std::vector<DumpLine> out;
    // The stage's children by index (#K), as paths reach each of them: siblings may share a
    // name (two open dialogs are both "dialog"), and a name reaches only the bottom-most.
    int index = -1;
    std::string named, indexed;  // the current child of the stage, by name and by index
    for (auto& l : trace_) {
        auto d = parseDump(l);
        if (!d) continue;
        d->name = lastPart(d->path);
        if (d->path == "@root") {
            index = 0;
            named = indexed = "";
        } else if (parentOf(d->path) == "@stage") {
            named = d->path;
            indexed = "@stage.#" + std::to_string(++index);
        }
        if (!named.empty() && d->path.rfind(named, 0) == 0 &&
            (d->path.size() == named.size() || d->path[named.size()] == '.'))
            d->path = indexed + d->path.substr(named.size());
        out.push_back(*d);
    }
    trace_.clear();
    return out;
}

// Every object on show, by its path: the pointer targets a player sees.
std::vector<std::string> Run::targets() {
    auto lines = dump();
    std::map<std::string, const DumpLine*> byPath;
    for (auto& d : lines) byPath.emplace(d.path, &d);
    std::vector<std::string> out;
    for (auto& d : lines) {
        if (d.path == "@stage" || d.path == "@root") continue;
        if (shown(byPath, d.path)) out.push_back(d.path);
        // The screen: the root's child that shows.
        if (d.path.find('.') == std::string::npos && d.path[0] != '@' && shown(byPath, d.path))
            ++screens_[d.path];
    }
    return out;
}

std::string Run::pick(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
}

double Run::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

int Run::below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
}

void Run::event() {
    if (targets_.empty() || played_ % 10 == 0) targets_ = targets();
    const std::string point =
        number(std::floor(uniform(-20, 660))) + " " + number(std::floor(uniform(-20, 500)));
    static const std::vector<std::string> keys{
        "back", "home",  "menu", "search", "a",  "z",   "5",         "enter", "escape", "space",
        "left", "right", "up",   "down",   "f1", "tab", "shift+tab", "tab",   "enter"};
    static const std::vector<std::string> hub{
        "hub quitGameDialog",         "hub invokeDialog \"Soak\"", "hub useArrowPad 10 10 1",
        "hub initArrowPad 300 200 1", "hub destroyArrowPad",       "hub destroyUseArrowPad"};
    const bool onTarget = !targets_.empty();
    int roll = below(100);
    if (roll < 34 && onTarget) {
        line("click " + pick(targets_));
    } else if (roll < 44) {
        line("click " + point);
    } else if (roll < 52) {
        line("move " + (onTarget && below(2) ? pick(targets_) : point));
    } else if (roll < 60) {
        if (held_) {
            line("up " + (below(3) ? *held_ : point));
            held_.reset();
        } else {
            held_ = onTarget && below(3) ? pick(targets_) : point;
            line("down " + *held_);
        }
    } else if (roll < 68) {
        // Space is also held across other events, as a player holds it to see the hotspots.
        if (below(6) == 0)
            line(below(2) ? "keydown space" : "keyup space");
        else
            line("key " + pick(keys));
    } else if (roll < 71) {
        line(below(2) ? "deactivate" : "activate");
    } else if (roll < 72) {
        line("exit-request");
    } else if (roll < 76) {
        line("dialog " + std::to_string(below(3)));
    } else if (roll < 79) {
        line(below(2) ? "net off" : "net on");
    } else if (roll < 81) {
        line(pick(hub));
    } else if (roll < 93) {
        line("wait " + number(std::floor(uniform(0, 3000))));
    } else {
        line("tick " + std::to_string(1 + below(30)));
    }
}

// Closes every dialog and ad that covers the stage, as a player would: a dialog by its last
// button (Cancel, where there is one), an interstitial by a click on it.
void Run::closeOverlays(const std::string& when) {
    for (int round = 0; round < 20 && !runner_->exited(); ++round) {
        auto lines = dump();
        std::map<std::string, const DumpLine*> byPath;
        for (auto& d : lines) byPath.emplace(d.path, &d);
        std::string target;
        for (auto& d : lines) {
            if (parentOf(d.path) != "@stage") continue;
            const std::string& name = d.name;
            if (name == "dialog") {
                std::string last;
                for (auto& b : lines)
                    if (parentOf(b.path) == d.path && lastPart(b.path).rfind('b', 0) == 0 &&
                        shown(byPath, b.path))
                        last = b.path;
                if (last.empty())
                    throw Failure{when + ": " + d.path + " shows no button to close it"};
                target = last;
            } else if (closedByClick(name) && shown(byPath, d.path)) {
                target = d.path;
            }
        }
        if (target.empty()) return;
        if (!line("click " + target))
            throw Failure{when + ": " + target + " cannot be clicked to close it"};
    }
    if (!runner_->exited()) throw Failure{when + ": dialogs or ads are still open after 20 closes"};
}

void Run::check(const std::string& when) {
    if (runner_->exited()) return;
    line("activate");
    line(kQuietWait);
    if (runner_->exited()) return;
    auto lines = dump();
    std::map<std::string, const DumpLine*> byPath;
    for (auto& d : lines) byPath.emplace(d.path, &d);
    auto broke = [&](const std::string& what) { throw Failure{when + ": " + what}; };

    int pads = 0;
    for (auto& d : lines) {
        if (d.className == "SparkleEffect")
            broke("a sparkle is left after its frames: " + d.path + " on frame " +
                  std::to_string(d.frame) + "/" + std::to_string(d.frames));
        if (parentOf(d.path) == "@stage" && d.name == "arrowPad") ++pads;
        if (parentOf(d.path) == "@stage" && d.name == "dialog") {
            bool button = false;
            for (auto& b : lines)
                button = button || (parentOf(b.path) == d.path &&
                                    lastPart(b.path).rfind('b', 0) == 0 && shown(byPath, b.path));
            if (!button) broke("a dialog shows no button to close it");
        }
    }
    if (pads > 1) broke(std::to_string(pads) + " arrow pads on the stage");

    if (byPath.count("game") && shown(byPath, "game")) {
        int views = 0, icons = 0;
        std::string which;
        for (auto& d : lines) {
            if (parentOf(d.path) == "game.views" && d.visible) {
                ++views;
                which += " " + lastPart(d.path);
            }
            if (parentOf(d.path) == "game.gui.panel.iconsCont" &&
                lastPart(d.path).rfind("itemIcon_", 0) == 0)
                ++icons;
        }
        if (views != 1) broke(std::to_string(views) + " views show in the game:" + which);
        auto slots = gui::ControlPanel::slots();
        if (icons != static_cast<int>(slots.size()))
            broke("the bar shows " + std::to_string(icons) + " icons for " +
                  std::to_string(slots.size()) + " slots");
        for (auto& s : slots)
            if (!game::Inventory::hasItem(s)) broke("the bar shows " + s + ", which is not held");
        for (auto& item : scenario::kItems) {
            std::string name(item.name);
            if (game::Inventory::hasItem(name) &&
                std::find(slots.begin(), slots.end(), name) == slots.end())
                broke(name + " is held but has no slot in the bar");
        }
        if (auto sel = gui::ControlPanel::selected();
            sel && std::find(slots.begin(), slots.end(), *sel) == slots.end())
            broke("the selection " + *sel + " has no slot in the bar");
    }
}

void Run::play(long events) {
    for (long i = 0; i < events; ++i) {
        if (runner_->exited()) {
            // The game exited (a confirmed quit): a new run from the same start.
            ++restarts_;
            startGame();
            reach();
        }
        event();
        ++played_;
        if (options_.checkEvery > 0 && played_ % options_.checkEvery == 0)
            check("after event " + std::to_string(played_));
    }
    check("at the end");
    if (!runner_->exited()) closeOverlays("at the end");
}

}  // namespace soak
