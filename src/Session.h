#pragma once

#include "app/GameApplication.h"
#include "base/Config.h"
#include "event/EventBroadcaster.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"
#include "mobile/ShareConfig.h"
#include "mobile/SharedStage.h"
#include "mobile/android/NE.h"

namespace mayday {

// One run of the game: everything the game's classes keep between calls, from the registries,
// the inventory and the bar to the services hub, the lifecycle handler and the broadcaster.
// The classes reach their part through their class-wide operations (Game::playView,
// Inventory::hasItem, AneGlobal::getIns, ...), which all go to the current session.
//
// A session is current from its construction to its destruction: the composition root (the
// game's main, a tool, a test) makes one for as long as a run lasts. One made while another is
// current takes over and gives it back when it goes, so sessions end in the reverse order of
// their making.
class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The current session. Throws std::logic_error when there is none: the game's classes are
    // used outside a run.
    static Session& current();

    game::Game::RunState game;
    game::Inventory::RunState inventory;
    gui::ControlPanel::RunState bar;
    GameApplication::RunState application;
    event::EventBroadcaster::RunState broadcaster;
    mobile::SharedStage::RunState hubStage;
    mobile::AneGlobal::RunState hub;
    mobile::NE::RunState lifecycle;
    AdSettings ads;
    ShareSettings share;

  private:
    Session* previous_;
};

}  // namespace mayday
