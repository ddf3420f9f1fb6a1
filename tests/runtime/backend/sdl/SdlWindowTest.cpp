#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime.h"
#include "backend/headless/ScriptRunner.h"
#include "backend/sdl/SdlWindow.h"
#include "display/Clip.h"
#include "display/Shape.h"
#include "display/Timeline.h"
#include "log/FrameLog.h"
#include "services/SimulatedServices.h"
#include "support/Files.h"
#include "system/Folders.h"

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

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Why no window opens with SDL's `driver`, empty when one does: the only reason to skip.
std::string noVideo(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    return rt::windowUnavailable();
}

// The window loop on SDL's offscreen video driver, fed with events as a user would make them.
TEST(SdlWindow, EventsReachTheStageAndClosingCanBeRefused) {
    if (auto why = noVideo("dummy"); !why.empty()) GTEST_SKIP() << why;
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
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

    auto dir =
        std::filesystem::temp_directory_path() / ("mayday-window-test-" + std::to_string(getpid()));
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
    ASSERT_EQ(rt::runWindow(*rt, options), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "key back", "key back", "deactivate",
                                             "activate", "exiting", "exiting"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "mayday-0001.png"));
    EXPECT_TRUE(rt->app().exiting());
    std::filesystem::remove_all(dir);
}

// Watching a script: the user's own input stays out of the run, closing the window ends it.
TEST(SdlWindow, ScriptWindowIgnoresInputAndEndsOnClose) {
    if (auto why = noVideo("dummy"); !why.empty()) GTEST_SKIP() << why;
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    auto button = std::make_shared<rt::Clip>();
    button->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff00ff00)));
    rt->stage().addChild(button);
    std::vector<std::string> log;
    button->addEventListener(rt::Event::CLICK, [&](rt::Event&) { log.push_back("click"); });
    rt->stage().addEventListener(rt::Event::EXITING, [&](rt::Event&) { log.push_back("exiting"); });
    rt::WindowOptions options;
    auto pace = rt::openScriptWindow(*rt, options);
    ASSERT_TRUE(pace);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    push(key(SDL_SCANCODE_ESCAPE));
    push(SDL_Event{SDL_QUIT});
    pace(rt->scheduler().now() + 60000);  // returns once the app exits, not a minute later
    EXPECT_EQ(log, std::vector<std::string>{"exiting"});
    EXPECT_TRUE(rt->app().exiting());
}

// A script played in a window with the frame log on: each frame is stamped once on screen with
// the game clock and the application root's label, after the line that led to it.
TEST(SdlWindow, FrameLogStampsFramesWithTheRootsScreen) {
    if (auto why = noVideo("dummy"); !why.empty()) GTEST_SKIP() << why;
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("framelog-window-" + std::to_string(getpid()) + ".log");
    ASSERT_TRUE(rt::FrameLog::open(path.string()));
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    // Two screens: a green field, with a red box on the second only.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 2;
    timeline->labels = {{1, "menu"}, {2, "intro"}};
    rt::Placement box;
    box.name = "box";
    box.ranges = {{2, 2}};
    box.create = [] {
        return std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{10, 10, 50, 50}, 0xffff0000));
    };
    timeline->placements.push_back(box);
    auto root = std::make_shared<rt::Clip>();
    root->setTimeline(timeline);
    root->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff00ff00)));
    rt->stage().addChild(root);
    rt->startTicks();
    {
        auto pace = rt::openScriptWindow(*rt, rt::WindowOptions{});
        ASSERT_TRUE(pace);
        rt::ScriptRunner runner(rt);
        runner.setPacer(pace);
        std::istringstream script("tick 1\ntick 1\n");
        runner.run(script);
    }
    std::string error;
    ASSERT_TRUE(rt::FrameLog::close(error)) << error;

    // Each tick's screen is shown before the clock moves on: the menu at the start, the box of
    // the first tick, the menu again after the second, the box only after the second line
    // began. A window event may redraw a screen once more, never out of order.
    std::vector<std::string> screens;
    std::vector<double> clocks;
    double lastStamp = 0, lastCpu = 0, secondLine = -1;
    for (const auto& line : support::linesOf(support::readFile(path))) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "line") {
            double ms = 0, cpu = 0;
            int number = 0;
            in >> ms >> cpu >> number;
            EXPECT_GE(ms, lastStamp);
            EXPECT_GE(cpu, lastCpu);
            lastStamp = ms;
            lastCpu = cpu;
            if (number == 2) secondLine = ms;
            continue;
        }
        ASSERT_EQ(kind, "frame");
        double woke = 0, shown = 0, cpu = 0, clock = 0;
        std::string screen;
        in >> woke >> shown >> cpu >> clock >> screen;
        EXPECT_LE(woke, shown);
        EXPECT_GE(shown, lastStamp);
        EXPECT_GE(cpu, lastCpu);
        lastStamp = shown;
        lastCpu = cpu;
        if (screens.empty() || screens.back() != screen) {
            screens.push_back(screen);
            clocks.push_back(clock);
            if (screen == "intro") {
                EXPECT_GT(shown, secondLine);
            }
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"menu", "intro", "menu"}));
    EXPECT_EQ(clocks, (std::vector<double>{0, 41.667, 83.333}));
    std::filesystem::remove(path);
}

namespace fs = std::filesystem;

std::pair<int, int> pngSize(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    std::pair<int, int> size{-1, -1};
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

// A window run driven pass by pass: step N runs on loop pass N; checks see what the previous
// passes did (events of a pass are handled in the next one). A step may hold the next one back
// until something has happened (`until`).
struct WindowRun : ::testing::Test {
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
    fs::path dir;
    rt::WindowOptions options;
    std::function<bool()> ready;

    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("sdl-window-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.screenshotDir = dir.string();
        rt->startTicks();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A step that holds the next one back until `condition` holds.
    std::function<void()> until(std::function<bool()> condition) {
        return [this, condition] { ready = condition; };
    }

    // Runs the steps, then closes the window; the status of the run.
    int run(std::vector<std::function<void()>> steps) {
        std::size_t pass = 0;
        int held = 0;
        options.onPass = [&] {
            if (ready && !ready()) {
                // The loop passes at least once a second: a condition that never comes ends it.
                if (++held > 3000) {
                    ADD_FAILURE() << "step " << pass << " waited in vain";
                    rt->app().exit();
                }
                return;
            }
            ready = nullptr;
            if (pass < steps.size())
                steps[pass]();
            else
                rt->app().exit();
            ++pass;
        };
        return rt::runWindow(*rt, options);
    }
};

bool systemPointerShown() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// The game hides the system pointer and draws its own on the stage; beside the stage (the
// letterbox bars), where nothing is drawn, the system pointer shows.
TEST_F(WindowRun, SystemPointerShowsOutsideTheStage) {
    if (auto why = noVideo("dummy"); !why.empty()) GTEST_SKIP() << why;
    options.width = 800;  // the stage spans x 80..720
    options.height = 480;
    struct Case {
        const char* where;
        bool gameHides;
        int x, y;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"left bar", true, 40, 100, true},
        {"stage", true, 300, 100, false},
        {"right bar", true, 760, 100, true},
        {"stage's left edge", true, 80, 100, false},
        {"just right of it", true, 720, 100, true},
        {"bar, pointer not hidden", false, 40, 100, true},
        {"stage, pointer not hidden", false, 300, 100, true},
    };
    std::vector<std::function<void()>> steps;
    std::vector<std::string> wrong;
    for (const auto& c : cases) {
        steps.push_back([&, c] {
            if (c.gameHides)
                rt->mouse().hide();
            else
                rt->mouse().show();
            push(motion(c.x, c.y));
        });
        steps.push_back([] {});
        steps.push_back([&, c] {
            if (systemPointerShown() != c.shown) wrong.push_back(c.where);
        });
    }
    // Leaving the window and coming back into a bar shows it too.
    steps.push_back([&] {
        rt->mouse().hide();
        push(motion(300, 100));
    });
    steps.push_back([] { push(windowEvent(SDL_WINDOWEVENT_LEAVE)); });
    steps.push_back([] {});
    steps.push_back([&] {
        if (!systemPointerShown()) wrong.push_back("after leaving");
    });
    ASSERT_EQ(run(steps), 0);
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(WindowRun, ScreenshotsNeverReplaceEarlierOnes) {
    if (auto why = noVideo("dummy"); !why.empty()) GTEST_SKIP() << why;
    std::ofstream(dir / "mayday-0001.png") << "from an earlier run";
    ASSERT_EQ(run({[] { push(key(SDL_SCANCODE_F12)); }, [] { push(key(SDL_SCANCODE_F12)); },
                   until([&] { return fs::exists(dir / "mayday-0003.png"); })}),
              0);
    EXPECT_EQ(support::readFile(dir / "mayday-0001.png"), "from an earlier run");
    EXPECT_EQ(pngSize(dir / "mayday-0002.png"), std::make_pair(640, 480));
    EXPECT_EQ(pngSize(dir / "mayday-0003.png"), std::make_pair(640, 480));
}

std::uint32_t pixelAt(const fs::path& p, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    std::uint32_t argb = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        const unsigned char* row =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    cairo_surface_destroy(s);
    return argb;
}

// F12 says on the stage for a moment where the picture went; the next picture shows the game,
// not that notice, while another notice on the stage is in the picture as the player sees it.
TEST_F(WindowRun, F12SaysWhereThePictureWentAndKeepsItOutOfTheNext) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto green = std::make_shared<rt::Clip>();
    green->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff00ff00)));
    rt->stage().addChild(green);
    std::string said;
    rt->notice().show("No web browser could open the link.");
    if (run({[] { push(key(SDL_SCANCODE_F12)); }, [&] { said = rt->notice().text(); },
             [] { push(key(SDL_SCANCODE_F12)); }, [] {}}) != 0)
        GTEST_SKIP() << "no SDL video";
    EXPECT_EQ(said, "Screenshot saved: " + rt::shownPath((dir / "mayday-0001.png").string()));
    EXPECT_EQ(rt->notice().text(),
              "Screenshot saved: " + rt::shownPath((dir / "mayday-0002.png").string()));
    auto notice = rt->stage().getChildByName("notice");
    ASSERT_TRUE(notice);
    const rt::Rect r = notice->boundsIn(nullptr);
    const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height / 2);
    EXPECT_NE(pixelAt(dir / "mayday-0001.png", x, y), 0xff00ff00u) << "the link's notice shows";
    EXPECT_EQ(pixelAt(dir / "mayday-0002.png", x, y), 0xff00ff00u) << "the first F12's does not";
}

// Full screen asked of a display without a window manager: nobody resizes the window, and what
// the game draws and captures must still be the window's real size, in and out of it. Runs
// where there is an X display (the suite runs it under Xvfb).
TEST_F(WindowRun, FullScreenKeepsToTheRealWindowSizeWithoutAWindowManager) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (auto why = noVideo("x11"); !why.empty()) GTEST_SKIP() << why;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::function<void()>> steps;
    // The size is read from the server at once, so the screenshot taken after F11 shows what
    // the window is; waiting for it is waiting for both keys to be handled.
    auto shotThenSize = [&](const char* file) {
        steps.push_back([] { push(key(SDL_SCANCODE_F12)); });
        steps.push_back(until([this, file] { return fs::exists(dir / file); }));
        steps.push_back([&] { sizes.push_back({rt->capture().width(), rt->capture().height()}); });
    };
    steps.push_back([] { push(key(SDL_SCANCODE_F11)); });
    shotThenSize("mayday-0001.png");
    steps.push_back([] { push(key(SDL_SCANCODE_F11)); });
    shotThenSize("mayday-0002.png");
    ASSERT_EQ(run(steps), 0);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{640, 480}, {640, 480}}));
    EXPECT_EQ(pngSize(dir / "mayday-0001.png"), std::make_pair(640, 480));
    EXPECT_EQ(pngSize(dir / "mayday-0002.png"), std::make_pair(640, 480));
}

}  // namespace
