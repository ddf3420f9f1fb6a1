// Plays the game headless through its screens and writes the README's screenshots: the menu,
// an intro frame, the game screen, the call going out, the rescue and the Replay frame; then
// the ship as the shipped walkthrough plays it: every view in each of its states, the dial
// with a wheel on 9, and the two puzzles solved.
//   mayday_screens OUTDIR [WxH]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "Runtime.h"
#include "Session.h"
#include "Startup.h"
#include "app/GameAPI.h"
#include "app/GameApplication.h"
#include "backend/headless/ScriptRunner.h"
#include "base/Config.h"
#include "game/Game.h"
#include "scenario/RadioDial.h"
#include "scenario/SafeKeypad.h"
#include "services/SimulatedServices.h"

namespace {

std::shared_ptr<rt::Runtime> startRuntime(int w, int h) {
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt->capture().setSize(w, h);
    auto config = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
    mayday::GameApplication::configure(config.links);
    mayday::startGame(rt, MAYDAY_SOURCE_DIR "/assets", false);
    rt->startTicks();
    return rt;
}

void shellScreens(const std::shared_ptr<rt::Runtime>& rt, const std::string& out) {
    rt::ScriptRunner runner(rt);
    auto run = [&](const std::string& lines) {
        std::istringstream in(lines);
        runner.run(in);
    };
    run("wait 6000\nmove menu.playBtn\nscreenshot " + out + "/menu.png\n" +
        "click menu.playBtn\nwait 3500\nscreenshot " + out + "/intro.png\n" +
        "click intro.skipBtn\ntick 2\nmove game.gui.rightVBtn\ntick 1\nscreenshot " + out +
        "/game.png\n");
    // The rescue is reached by winning on the radio; here the screen is called directly.
    mayday::GameApplication::gotoGameOver();
    // The call goes out first (all three words said by 1400 ms), then the rescue and Replay.
    run("wait 1400\nscreenshot " + out + "/over-call.png\nwait 1600\nscreenshot " + out +
        "/over.png\nmove replayBtn\nscreenshot " + out + "/replay.png\n");
    mayday::GameAPI::gotoMainMenu();
}

// The digit after `prefix` in a click on a puzzle's part, or -1.
int partClicked(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0) return -1;
    try {
        return std::stoi(line.substr(prefix.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

// Whether clicking wheel `i` completes the frequency.
bool dialSolvedBy(const scenario::RadioDial& dial, int i) {
    for (int k = 0; k < scenario::RadioDial::WHEELS; ++k) {
        auto wheel = dial.child<rt::Clip>("b" + std::to_string(k));
        if (!wheel) return false;
        int frame = wheel->currentFrame();
        if (k == i) frame = frame < scenario::RadioDial::FACES ? frame + 1 : 1;
        if (frame - 1 != dial.code()[k]) return false;
    }
    return true;
}

// From the menu, with the walkthrough's seed.
void shipScreens(const std::shared_ptr<rt::Runtime>& rt, const std::string& out) {
    rt->random().reseed(mayday::kDemoSeed);
    rt::ScriptRunner runner(rt);
    std::ifstream script(MAYDAY_SOURCE_DIR "/assets/demo/walkthrough.txt");
    if (!script) throw std::runtime_error("cannot read assets/demo/walkthrough.txt");
    std::set<std::string> taken;
    auto shot = [&](const std::string& name) {
        runner.runLine("screenshot " + out + "/" + name + ".png", 0);
    };
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        ++number;
        auto view = game::Game::currentView();
        if (line == "screenshot") {
            // The first picture of each view in each of its frames.
            if (!view) continue;
            auto store = view->getStore();
            std::string name = view->name();
            if (store->currentFrame() > 1) name += "-" + std::to_string(store->currentFrame());
            if (taken.insert(name).second) shot(name);
            continue;
        }
        // Each puzzle is shown solved just before the click that solves it, whose handler
        // moves on at once (the safe opens, the rescue comes).
        if (int i = partClicked(line, "click game.views.view_08.puzzle.b"); i >= 0) {
            auto dial = std::dynamic_pointer_cast<scenario::RadioDial>(
                game::Game::getViewStoreChild("view_08", "puzzle"));
            auto wheel = dial ? dial->child<rt::Clip>("b" + std::to_string(i)) : nullptr;
            if (wheel && dialSolvedBy(*dial, i)) {
                int frame = wheel->currentFrame();
                wheel->gotoAndStop(frame < scenario::RadioDial::FACES ? frame + 1 : 1);
                shot("scene08-solved");
                wheel->gotoAndStop(frame);
            }
        }
        if (int i = partClicked(line, "click game.views.view_09.puzzle.b"); i >= 0) {
            auto keypad = std::dynamic_pointer_cast<scenario::SafeKeypad>(
                game::Game::getViewStoreChild("view_09", "puzzle"));
            auto key = keypad ? keypad->child<rt::Clip>("b" + std::to_string(i)) : nullptr;
            if (key && keypad->pressed().size() + 1 == keypad->code().size() &&
                keypad->code().back() == i + 1) {
                key->gotoAndStop(2);
                shot("scene09-solved");
                key->gotoAndStop(1);
            }
        }
        runner.runLine(line, number);
        // The first time a click has turned a wheel of the dial to its last face, 9.
        if (partClicked(line, "click game.views.view_08.puzzle.b") >= 0 && !taken.count("dial-9")) {
            auto dial = std::dynamic_pointer_cast<scenario::RadioDial>(
                game::Game::getViewStoreChild("view_08", "puzzle"));
            for (int k = 0; dial && k < scenario::RadioDial::WHEELS; ++k) {
                auto wheel = dial->child<rt::Clip>("b" + std::to_string(k));
                if (wheel && wheel->currentFrame() == scenario::RadioDial::FACES) {
                    taken.insert("dial-9");
                    // The pointer aside, off the face it would hide; the next click moves it.
                    runner.runLine("move 480 330", number);
                    runner.runLine("tick 1", number);
                    shot("dial-9");
                    break;
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mayday_screens OUTDIR [WxH]\n";
        return 2;
    }
    std::string out = argv[1];
    int w = 1280, h = 960;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::cerr << "mayday_screens: " << argv[2] << " is not a size WxH\n";
        return 2;
    }
    mayday::Session session;  // the run's state, outliving the runtime
    try {
        auto rt = startRuntime(w, h);
        shellScreens(rt, out);
        shipScreens(rt, out);
    } catch (const std::exception& e) {
        std::cerr << "mayday_screens: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
