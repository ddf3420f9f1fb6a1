// Plays the game headless through its screens and writes the README's screenshots:
// the menu, an intro frame, the game screen, the game-over screen and the Replay frame.
//   mayday_screens OUTDIR [WxH]
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "Config.h"
#include "GameApplication.h"
#include "Runtime.h"
#include "Startup.h"
#include "backend/headless/ScriptRunner.h"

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
    try {
        auto rt = rt::Runtime::create();
        rt->capture().setSize(w, h);
        auto config = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
        mayday::GameApplication::configure(config.links);
        mayday::startGame(rt, MAYDAY_SOURCE_DIR "/assets", false);
        rt->startTicks();
        rt::ScriptRunner runner(rt);
        auto run = [&](const std::string& lines) {
            std::istringstream in(lines);
            runner.run(in);
        };
        run("wait 3000\nmove menu.playBtn\nscreenshot " + out + "/menu.png\n" +
            "click menu.playBtn\nwait 3500\nscreenshot " + out + "/intro.png\n" +
            "click intro.skipBtn\ntick 2\nmove game.gui.rightVBtn\ntick 1\nscreenshot " + out +
            "/game.png\n");
        // The rescue is reached by winning on the radio; here the screen is called directly.
        mayday::GameApplication::gotoGameOver();
        run("wait 1000\nscreenshot " + out + "/over.png\nwait 1500\nmove replayBtn\nscreenshot " +
            out + "/replay.png\n");
    } catch (const std::exception& e) {
        std::cerr << "mayday_screens: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
