#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/ScriptHooks.h"

namespace rt {
class Runtime;
class SimulatedServices;
}  // namespace rt

namespace mobile {

// The hub's operations and public fields as the script command `hub` reaches them: `hub
// NAME ARG...` calls the operation, `hub FIELD` reads a field and `hub FIELD VALUE` writes
// it. Every call goes to the hub of the moment (AneGlobal::getIns()).
void registerHubOperations(const std::shared_ptr<rt::Runtime>& runtime);
// The arrow pad's operations and its vk_currKeycode field.
void registerArrowPadOperations(const std::shared_ptr<rt::Runtime>& runtime);
void registerGameServiceOperations(rt::ScriptHooks& hooks);
// The ad operations and fields, registered by registerHubOperations (HubScriptAds.cpp).
void registerHubAdOperations(const std::shared_ptr<rt::Runtime>& runtime);
// The sharing and engagement operations (part of registerHubOperations).
void registerShareOperations(const std::shared_ptr<rt::Runtime>& runtime);
// The simulated services, through which a script plays the player's part (closes a dialog,
// answers a prompt); a refusal where the platform's own services stand behind the runtime's.
rt::SimulatedServices& simulation(rt::Runtime& runtime);

}  // namespace mobile
