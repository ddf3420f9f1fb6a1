#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/ScriptHooks.h"

namespace rt {
class Runtime;
}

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

// Reads the literal arguments of one `hub` call; a missing or wrong one stops the script
// naming its position.
class HubArgs {
  public:
    HubArgs(const std::vector<rt::ScriptValue>& args, std::size_t most);

    std::size_t size() const { return args_.size(); }
    // Absent or none.
    bool absent(std::size_t i) const { return i >= args_.size() || args_[i].isNone(); }
    std::string text(std::size_t i) const;
    std::string textOr(std::size_t i, const std::string& fallback) const;
    bool flag(std::size_t i) const;
    bool flagOr(std::size_t i, bool fallback) const;
    double number(std::size_t i) const;
    double numberOr(std::size_t i, double fallback) const;
    // A number the hub turns into an int (a position, an index): one outside an int's range
    // has no such value, so it is refused. The fallback passes as it is (unset: NaN).
    double intRangeOr(std::size_t i, double fallback) const;
    int integerOr(std::size_t i, int fallback) const;
    // Any value, as the hub's log writes it.
    std::string anyText(std::size_t i) const;

  private:
    const std::vector<rt::ScriptValue>& args_;
};

}  // namespace mobile
