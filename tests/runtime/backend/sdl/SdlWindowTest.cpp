#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Runtime.h"
#include "backend/sdl/SdlWindow.h"
#include "display/Clip.h"
#include "display/Shape.h"

namespace {

void push(SDL_Event e) {
    SDL_PushEvent(&e);
}

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The window loop on SDL's offscreen video driver, fed with events as a user would make them.
TEST(SdlWindow, EventsReachTheStageAndClosingCanBeRefused) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto rt = rt::Runtime::create();
    auto& stage = rt->stage();
    auto button = std::make_shared<rt::Clip>();
    button->setName("button");
    button->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00)));
    button->setPosition(100, 100);
    stage.addChild(button);
    std::vector<std::string> log;
    button->addEventListener(rt::Event::CLICK, [&](rt::Event&) { log.push_back("click"); });
    stage.addEventListener(rt::Event::KEY_DOWN, [&](rt::Event& e) {
        log.push_back("key " + static_cast<rt::KeyboardEvent&>(e).keyName);
    });
    stage.addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { log.push_back("deactivate"); });
    stage.addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { log.push_back("activate"); });
    int exits = 0;
    stage.addEventListener(rt::Event::EXITING, [&](rt::Event& e) {
        log.push_back("exiting");
        if (++exits == 1) e.preventDefault();
    });
    rt->startTicks();

    auto dir = std::filesystem::temp_directory_path() / "mayday-window-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    rt::WindowOptions options;
    options.width = 800;  // letterboxed: the stage starts 80 pixels in
    options.height = 480;
    options.screenshotDir = dir.string();
    int pass = 0;
    std::vector<std::function<void()>> script = {
        [] {
            push(mouseButton(SDL_MOUSEBUTTONDOWN, 80 + 110, 110));
            push(mouseButton(SDL_MOUSEBUTTONUP, 80 + 110, 110));
            push(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 110));  // in the bar: stage x < 0
            push(mouseButton(SDL_MOUSEBUTTONUP, 40, 110));
        },
        [] { push(key(SDL_SCANCODE_ESCAPE)); },
        [] { push(key(SDL_SCANCODE_AC_BACK)); },
        [] { push(key(SDL_SCANCODE_F12)); },
        [] {
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        },
        [] { push(SDL_Event{SDL_QUIT}); },
        [] { push(SDL_Event{SDL_QUIT}); },
    };
    options.onPass = [&] {
        if (pass < static_cast<int>(script.size())) script[static_cast<std::size_t>(pass)]();
        ++pass;
        if (pass > 500) rt->app().exit();  // a loop that ignores the events still ends
    };
    int status = rt::runWindow(*rt, options);
    if (status != 0) GTEST_SKIP() << "no SDL video";
    EXPECT_EQ(log, (std::vector<std::string>{"click", "key back", "key back", "deactivate",
                                             "activate", "exiting", "exiting"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "mayday-0001.png"));
    EXPECT_TRUE(rt->app().exiting());
    std::filesystem::remove_all(dir);
}

// Watching a script: the user's own input stays out of the run, closing the window ends it.
TEST(SdlWindow, ScriptWindowIgnoresInputAndEndsOnClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto rt = rt::Runtime::create();
    auto button = std::make_shared<rt::Clip>();
    button->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff00ff00)));
    rt->stage().addChild(button);
    std::vector<std::string> log;
    button->addEventListener(rt::Event::CLICK, [&](rt::Event&) { log.push_back("click"); });
    rt->stage().addEventListener(rt::Event::EXITING, [&](rt::Event&) { log.push_back("exiting"); });
    rt::WindowOptions options;
    auto pace = rt::openScriptWindow(*rt, options);
    if (!pace) GTEST_SKIP() << "no SDL video";
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    push(key(SDL_SCANCODE_ESCAPE));
    push(SDL_Event{SDL_QUIT});
    pace(rt->scheduler().now() + 60000);  // returns once the app exits, not a minute later
    EXPECT_EQ(log, std::vector<std::string>{"exiting"});
    EXPECT_TRUE(rt->app().exiting());
}

}  // namespace
