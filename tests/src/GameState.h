#pragma once

#include "app/GameAPI.h"
#include "app/GameApplication.h"
#include "app/InventoryAPI.h"
#include "event/EventBroadcaster.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "log/DebugLog.h"
#include "media/MusicPlayer.h"
#include "mobile/AneGlobal.h"
#include "mobile/android/NE.h"

// Puts the class-wide state of the game back to a new run's through the game's own
// operations: the screen change's resets (inventory, then scene engine), the inventory's
// modes and the link settings at their defaults, the music player silent with sound on, and
// a new services hub with no lifecycle handler.
// Every fixture that touches that state calls it first, so that the tests pass one after
// another in one process. What the resets write is not part of any test.
inline void resetGameState() {
    rt::DebugLog::Capture quiet;
    mayday::InventoryAPI::resetInventory();
    mayday::GameAPI::resetGame();
    game::Inventory::autofill = "none";
    game::Inventory::uniqueItems = true;
    mayday::GameApplication::configure({});
    mayday::GameApplication::helplink = mayday::GameApplication::hostsite =
        mayday::GameApplication::gamename = "";
    mayday::GameApplication::linksout = true;
    auto& music = game::Game::musicPlayer();
    music.stopMusic();
    music.musicON();
    // The services a new run starts with.
    mobile::AneGlobal::resetForNewRun();
    mobile::NE::resetForNewRun();
    event::EventBroadcaster::resetForNewRun();
}
