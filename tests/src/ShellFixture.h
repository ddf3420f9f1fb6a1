#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime.h"
#include "ShellClasses.h"
#include "app/GameApplication.h"
#include "app/InventoryAPI.h"
#include "clips/FacebookButton.h"
#include "clips/GameOver.h"
#include "clips/HelpButton.h"
#include "clips/Intro.h"
#include "clips/Logotype.h"
#include "clips/MoreGamesButton.h"
#include "clips/MuteButton.h"
#include "clips/PlayButton.h"
#include "clips/Preloader.h"
#include "clips/ReplayButton.h"
#include "clips/SkipButton.h"
#include "clips/WalkthroughButton.h"
#include "display/ArtSource.h"
#include "display/Shape.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "log/DebugLog.h"
#include "media/HeadlessMixer.h"
#include "media/MusicPlayer.h"
#include "media/Sound.h"
#include "services/SimulatedServices.h"
#include "support/FreshSession.h"

namespace shelltest {

// A child placed on some frames of a code-built timeline.
struct Child {
    std::string name;
    std::vector<std::pair<int, int>> ranges;
    std::function<std::shared_ptr<rt::DisplayObject>()> make;
};

template <class T = rt::Clip>
std::shared_ptr<T> clip(int frames, std::vector<Child> children = {},
                        std::vector<std::pair<int, std::string>> labels = {}) {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = frames;
    timeline->labels = std::move(labels);
    for (auto& c : children) {
        rt::Placement p;
        p.name = c.name;
        p.ranges = c.ranges;
        p.create = c.make;
        timeline->placements.push_back(std::move(p));
    }
    auto c = std::make_shared<T>();
    c->setTimeline(timeline);
    c->finishConstruction();
    return c;
}

// A filled rectangle that makes its clip hittable.
inline Child art(rt::Rect r) {
    return {"", {}, [r] {
                return std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(r, 0xff808080));
            }};
}

// A two-frame control whose art covers `r` (stage units, the screens sit at 0, 0).
template <class T>
Child control(std::string name, rt::Rect r, std::vector<std::pair<int, int>> ranges = {}) {
    return {std::move(name), std::move(ranges), [r] { return clip<T>(2, {art(r)}); }};
}

// Where each control of the test screens lies.
inline const rt::Rect PLAY{100, 100, 100, 40};
inline const rt::Rect WALKTHROUGH{100, 160, 100, 40};
inline const rt::Rect MOREGAMES{100, 220, 100, 40};
inline const rt::Rect HELP{580, 10, 40, 40};
inline const rt::Rect FACEBOOK{500, 430, 100, 40};
inline const rt::Rect LOGO{200, 20, 200, 60};
inline const rt::Rect SKIP{520, 430, 100, 40};
inline const rt::Rect REPLAY{270, 410, 100, 40};
inline const rt::Rect MUTE{10, 10, 30, 30};

// The root's screens as the art lays them out: 1 preloader, 2 export, 3 menu, 4 intro,
// 5 game, 6 game over, 7 game over with Replay.
inline std::shared_ptr<mayday::GameApplication> buildRoot() {
    auto menu = [] {
        return clip(1, {control<clips::PlayButton>("playBtn", PLAY),
                        control<clips::WalkthroughButton>("walkthroughBtn", WALKTHROUGH),
                        control<clips::MoreGamesButton>("moreGamesBtn", MOREGAMES),
                        control<clips::HelpButton>("helpBtn", HELP),
                        control<clips::FacebookButton>("facebookBtn", FACEBOOK)});
    };
    auto game = [] {
        auto gui = [] { return clip(1, {control<clips::MuteButton>("muteBtn", MUTE)}); };
        return clip(1, {{"gui", {}, gui}});
    };
    return clip<mayday::GameApplication>(
        7,
        {{"prel", {{1, 1}}, [] { return clip<clips::Preloader>(124); }},
         {"_exporter", {{2, 2}}, [] { return clip(1); }},
         {"menu", {{3, 3}}, menu},
         {"logo", {{3, 3}}, [] { return clip<clips::Logotype>(1, {art(LOGO)}); }},
         {"intro",
          {{4, 4}},
          [] { return clip<clips::Intro>(170, {control<clips::SkipButton>("skipBtn", SKIP)}); }},
         {"game", {{5, 5}}, game},
         {"over",
          {{6, 7}},
          [] {
              return clip<clips::GameOver>(48, {{"loop", {}, [] { return clip(4); }}});
          }},
         control<clips::ReplayButton>("replayBtn", REPLAY, {{7, 7}})},
        {{3, "menu"}, {4, "intro"}, {5, "game"}, {6, "over"}, {7, "more"}});
}

// Sounds on the headless mixer: every playback of one lasts LENGTH ms of the scheduler's
// clock and then reports its completion.
struct TestSounds {
    static constexpr double LENGTH = 1000;
    TestSounds(rt::Trace& trace, const std::shared_ptr<rt::Scheduler>& scheduler)
        : mixer(std::make_shared<rt::HeadlessMixer>(trace, scheduler)) {
        auto s = std::make_shared<rt::SoundSample>();
        s->lengthMs = LENGTH;
        sample = s;
    }
    std::shared_ptr<const rt::Sound> sound(std::string name = "GameMusic") const {
        return std::make_shared<rt::Sound>(mixer, sample, std::move(name));
    }
    std::shared_ptr<rt::HeadlessMixer> mixer;
    std::shared_ptr<const rt::SoundSample> sample;
};

// Inventory GUI that notes, for each icon removed, whether the scene engine still had its
// current view: the inventory must be reset before the scene engine.
class OrderGUI : public game::InventoryGUI {
  public:
    bool addItemIcon(const std::string&) override { return true; }
    bool removeItemIcon(const std::string& name) override {
        removed.push_back(name + (game::Game::currentView() ? " before" : " after"));
        return true;
    }
    std::vector<std::string> removed;
};

// Something in both registries that a screen change resets: a held item and a current view.
struct Held {
    std::shared_ptr<OrderGUI> gui = std::make_shared<OrderGUI>();
    void fill() {
        game::Inventory::inventoryGUI(gui);
        mayday::InventoryAPI::registerItem("itemHose", "itemHose", "Hose");
        mayday::InventoryAPI::addItem("itemHose");
        game::Game::setCurrentView(
            std::make_shared<game::View>("view_01", std::make_shared<rt::Clip>()));
        gui->removed.clear();
    }
    bool full() const {
        return mayday::InventoryAPI::isItem("itemHose") &&
               mayday::InventoryAPI::hasItem("itemHose") && game::Game::currentView();
    }
    bool empty() const {
        return !mayday::InventoryAPI::isItem("itemHose") &&
               !mayday::InventoryAPI::hasItem("itemHose") && !game::Game::currentView();
    }
};

// A runtime with the debug log and the trace captured.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime = rt::Runtime::create(rt::SimulatedServices::make);
        runtime->trace().setObserver([this](const std::string& line) { trace.push_back(line); });
    }

    // The shipped art with the shell's classes attached, and the shell's links configured.
    void loadShippedArt() {
        mayday::registerShellClasses(runtime->library());
        runtime->library().load(MAYDAY_SOURCE_DIR "/assets/art");
        mayday::GameApplication::configure(
            {"https://example.org/walkthrough", "example.org", "mayday"});
    }

    // Builds the root, puts it on the stage and runs its first frame.
    std::shared_ptr<mayday::GameApplication> start() {
        root = buildRoot();
        runtime->stage().addChild(root);
        root->runEntryScripts();
        return root;
    }
    // Start-up through to the menu (frame 1 passes on at the next display tick).
    void startToMenu() {
        start();
        tick();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->tick();
    }

    const std::vector<std::string>& logLines() const { return log_.lines(); }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : logLines()) n += l == line;
        return n;
    }
    int traced(const std::string& line) const {
        int n = 0;
        for (auto& l : trace) n += l == line;
        return n;
    }
    void clearLog() { log_.take(); }

    template <class T = rt::DisplayObject>
    std::shared_ptr<T> find(const std::string& path) const {
        std::shared_ptr<rt::DisplayObject> node = root;
        std::istringstream parts(path);
        for (std::string part; node && std::getline(parts, part, '.');) {
            auto c = std::dynamic_pointer_cast<rt::Container>(node);
            node = c ? c->getChildByName(part) : nullptr;
        }
        return std::dynamic_pointer_cast<T>(node);
    }

    // The pointer onto the middle of `r`, pressed and released there.
    void click(rt::Rect r) {
        moveTo(r);
        runtime->pointer().press();
        runtime->pointer().release();
    }
    void moveTo(rt::Rect r) { runtime->pointer().moveTo(r.x + r.width / 2, r.y + r.height / 2); }
    void moveAway() { runtime->pointer().moveTo(630, 300); }

    std::shared_ptr<rt::Runtime> runtime;
    std::shared_ptr<mayday::GameApplication> root;
    std::vector<std::string> trace;

  private:
    rt::DebugLog::Capture log_;
};

}  // namespace shelltest
