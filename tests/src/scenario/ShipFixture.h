#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime.h"
#include "Startup.h"
#include "app/GameAPI.h"
#include "app/GameApplication.h"
#include "app/InventoryAPI.h"
#include "backend/headless/ScriptRunner.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "media/MusicPlayer.h"
#include "services/SimulatedServices.h"
#include "src/game/LogCapture.h"
#include "support/FreshSession.h"

// The shipped game started as the binary starts it, headless, and driven by script lines
// (real clicks through the pointer), each start in a session of its own.
struct ShipFixture : ::testing::Test {
    std::optional<support::FreshSession> session;
    LogCapture log;
    std::shared_ptr<rt::Runtime> runtime;
    std::unique_ptr<rt::ScriptRunner> runner;
    std::filesystem::path shots;

    void start(std::uint64_t seed) {
        runner.reset();
        runtime.reset();
        session.reset();
        session.emplace();
        runtime = rt::Runtime::create(rt::SimulatedServices::make);
        runtime->random().reseed(seed);
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        shots = std::filesystem::path(::testing::TempDir()) /
                ("ship-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(shots);
        runtime->capture().setDirectory(shots.string());
        mayday::GameApplication::configure(
            {"https://example.org/walkthrough", "example.org", "mayday"});
        mayday::startGame(runtime, MAYDAY_SOURCE_DIR "/assets", true);
        runtime->startTicks();
        runner = std::make_unique<rt::ScriptRunner>(runtime);
    }
    void SetUp() override { start(mayday::kDemoSeed); }
    void TearDown() override {
        runner.reset();
        std::error_code ec;
        std::filesystem::remove_all(shots, ec);
    }

    void play(const std::string& lines) {
        std::istringstream in(lines);
        runner->run(in);
    }
    // Through the menu and the intro into a new game.
    void toGame() { play("tick 12\nwait 3000\nclick menu.playBtn\nclick intro.skipBtn\ntick 2\n"); }
    void click(const std::string& path) { play("click " + path + "\n"); }
    // A hotspot of a view, clicked with the view on show.
    void clickIn(const std::string& view, const std::string& hotspot) {
        mayday::GameAPI::playView(view);
        click("game.views." + view + "." + hotspot);
    }
    // Makes the item the bar's selection by clicking its icon (unless it is selected).
    void select(const std::string& item) {
        if (gui::ControlPanel::selected() == item) return;
        auto slots = gui::ControlPanel::slots();
        auto it = std::find(slots.begin(), slots.end(), item);
        ASSERT_NE(it, slots.end()) << item << " is not in the bar";
        click("game.gui.panel.iconsCont.itemIcon_" + std::to_string(it - slots.begin()));
    }
    // Uses an item from the bar on a hotspot of a view.
    void use(const std::string& item, const std::string& view, const std::string& hotspot) {
        select(item);
        clickIn(view, hotspot);
    }

    template <class V>
    static std::shared_ptr<V> view(const std::string& name) {
        return std::dynamic_pointer_cast<V>(mayday::GameAPI::getViewStore(name));
    }
    static std::shared_ptr<rt::DisplayObject> part(const std::string& v, const std::string& name) {
        return mayday::GameAPI::getViewStoreChild(v, name);
    }
    static bool shown(const std::string& v, const std::string& name) {
        auto p = part(v, name);
        return p && p->visible();
    }
    static std::string current() {
        auto v = game::Game::currentView();
        return v ? v->name() : "";
    }
    // Whether a click on the hotspot does anything at all: any binding on it.
    static bool bound(const std::string& v, const std::string& name) {
        auto p = part(v, name);
        return p && p->hasEventListener(rt::Event::CLICK);
    }
    int count(const std::string& line) const {
        auto lines = log.lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.rfind("[X]", 0) == 0 || l.rfind("[!]", 0) == 0) out.push_back(l);
        return out;
    }
};
