#pragma once

#include "GameAPI.h"
#include "GameApplication.h"
#include "InventoryAPI.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "media/MusicPlayer.h"
#include "system/DebugLog.h"

// Puts the class-wide state of the game back to a new run's through the game's own
// operations: the screen change's resets (inventory, then scene engine), the inventory's
// modes and the link settings at their defaults, and the music player silent with sound on.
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
}
