/*
 * Checks that the game's class-wide state belongs to the current session: what was set before a
 * session opens is absent inside it and back once it closes. One test takes the same snapshot
 * before, during and after a nested session and compares the fields. Another tells a lost GUI from
 * one never set by the lines that adding an item logs. The last has an object held by the
 * session's state look at the game from its destructor. The scope of each session object decides
 * when the state switches, so the braces in these tests matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime.h"
#include "Session.h"
#include "app/GameApplication.h"
#include "event/EventBroadcaster.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"
#include "mobile/ShareConfig.h"
#include "mobile/SharedStage.h"
#include "mobile/android/NE.h"
#include "services/SimulatedServices.h"
#include "src/game/LogCapture.h"
#include "src/game/RecordingGUI.h"
#include "support/FreshSession.h"

namespace {

using game::Inventory;
using Lines = std::vector<std::string>;

// What a run leaves in the game's classes, and what a new run starts with.
struct RunState {
    bool hoseRegistered, hoseHeld, uniqueItems, sameSlot, autoPick, linksout, gui, stage;
    std::string autofill, helplink, bannerId;
    mobile::AneGlobal* hub;
    event::EventBroadcaster* broadcaster;
    mobile::NE* lifecycle;

    static RunState now() {
        // The values fill the fields in declaration order. Eight of them are bools in a row, so
        // two swapped here would still compile and be compared under the wrong names.
        return {Inventory::isItem("itemHose"),
                Inventory::hasItem("itemHose"),
                Inventory::uniqueItems(),
                gui::ControlPanel::sameSlot(),
                gui::ControlPanel::autoPick(),
                mayday::GameApplication::linksout(),
                Inventory::inventoryGUI() != nullptr,
                mobile::SharedStage::get() != nullptr,
                Inventory::autofill(),
                mayday::GameApplication::helplink(),
                mobile::SYS::settings().admobBannerId,
                &mobile::AneGlobal::getIns(),
                &event::EventBroadcaster::getIns(),
                &mobile::NE::getIns()};
    }
};

TEST(Session, ANewSessionStartsAsANewRunAndGivesTheOldOneBackWhenItGoes) {
    LogCapture quiet;
    auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
    // This pointer keeps the GUI alive until the last snapshot. The inventory does not own it, so
    // without this the gui field would be false afterwards.
    auto gui = std::make_shared<RecordingGUI>();
    Inventory::inventoryGUI(gui);
    // Each setting from here on gets a value other than a new run's, such as uniqueItems false
    // against true, so one leaking into the session fails a check below.
    Inventory::autofill() = "title";
    Inventory::uniqueItems() = false;
    ASSERT_TRUE(Inventory::registerItem("itemHose", "hoseIcon", "Hose"));
    ASSERT_TRUE(Inventory::addItem("itemHose"));
    gui::ControlPanel::sameSlot() = true;
    gui::ControlPanel::autoPick() = false;
    mayday::GameApplication::helplink() = "https://a.example/w";
    mayday::GameApplication::linksout() = false;
    mayday::AdSettings ads;
    ads.admobBannerId = "banner";
    mobile::SYS::configure(ads);
    mobile::SharedStage::set(runtime->stagePtr());
    const RunState before = RunState::now();

    {
        support::FreshSession session;
        const RunState fresh = RunState::now();
        EXPECT_FALSE(fresh.hoseRegistered);
        EXPECT_FALSE(fresh.hoseHeld);
        EXPECT_TRUE(fresh.uniqueItems);
        EXPECT_FALSE(fresh.sameSlot);
        EXPECT_TRUE(fresh.autoPick);
        EXPECT_TRUE(fresh.linksout);
        EXPECT_FALSE(fresh.gui);
        EXPECT_FALSE(fresh.stage);
        EXPECT_EQ(fresh.autofill, "none");
        EXPECT_EQ(fresh.helplink, "");
        EXPECT_EQ(fresh.bannerId, "");
        EXPECT_NE(fresh.hub, before.hub);
        EXPECT_NE(fresh.broadcaster, before.broadcaster);
        EXPECT_NE(fresh.lifecycle, before.lifecycle);
    }

    // The closing brace above has ended the session, so this reads the outer run again.
    const RunState after = RunState::now();
    EXPECT_TRUE(after.hoseRegistered && after.hoseHeld && after.gui && after.stage);
    EXPECT_FALSE(after.uniqueItems || after.autoPick || after.linksout);
    EXPECT_TRUE(after.sameSlot);
    EXPECT_EQ(after.autofill, "title");
    EXPECT_EQ(after.helplink, "https://a.example/w");
    EXPECT_EQ(after.bannerId, "banner");
    EXPECT_EQ(after.hub, before.hub);
    EXPECT_EQ(after.broadcaster, before.broadcaster);
    EXPECT_EQ(after.lifecycle, before.lifecycle);
}

// A GUI that one run set and lost counts as set but gone, and the inventory warns of it; the
// next run has never had one and stays silent.
TEST(Session, TheGuiOneRunLostIsNotTheNextRuns) {
    {
        auto gui = std::make_shared<RecordingGUI>();
        Inventory::inventoryGUI(gui);
    }
    // The block's end dropped the only owner of the GUI. The item is still added below, and the
    // warning comes after that line.
    ASSERT_TRUE(Inventory::registerItem("itemHose", "hoseIcon", "Hose"));
    EXPECT_EQ(logOf([] { Inventory::addItem("itemHose"); }),
              (Lines{"[i] : [Inventory] : Item 'itemHose' added.",
                     "[!] : [Inventory] : {addItem} : InventoryGUI unsupport 'addItemIcon' "
                     "method."}));

    support::FreshSession session;
    // The new session's registry starts without the item, so it is registered again before it can
    // be added.
    ASSERT_TRUE(Inventory::registerItem("itemHose", "hoseIcon", "Hose"));
    EXPECT_EQ(logOf([] { Inventory::addItem("itemHose"); }),
              Lines{"[i] : [Inventory] : Item 'itemHose' added."});
}

// What the run's state holds may call into the game as the session goes: it finds the
// session still current, its parts already back at a new run's.
TEST(Session, StateThatCallsBackAsTheSessionGoesFindsItWhole) {
    struct CallsBack {
        CallsBack(mayday::Session* e, bool* current, bool* hose)
            : expected(e), sawCurrent(current), sawHose(hose) {}
        // The destructor reports through the pointers, so a copy would write its own answer when
        // it died.
        CallsBack(const CallsBack&) = delete;
        mayday::Session* expected;
        bool* sawCurrent;
        bool* sawHose;
        ~CallsBack() {
            *sawCurrent = &mayday::Session::current() == expected;
            *sawHose = Inventory::isItem("itemHose");
        }
    };
    LogCapture quiet;
    // Both start at the opposite of what is expected, so a destructor that never ran fails the
    // test.
    bool sawCurrent = false, sawHose = true;
    {
        mayday::Session session;
        auto probe = std::make_shared<CallsBack>(&session, &sawCurrent, &sawHose);
        // The lambda holds a second reference. The local probe goes before the session does, being
        // declared later, so the last reference is dropped while the session is being destroyed.
        Inventory::symbolLookup() = [probe](const std::string&) { return false; };
        ASSERT_TRUE(Inventory::registerItem("itemHose", "hoseIcon", "Hose"));
    }
    EXPECT_TRUE(sawCurrent);
    EXPECT_FALSE(sawHose);
}

}  // namespace
