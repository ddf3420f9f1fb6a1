#pragma once

#include <optional>
#include <string_view>

namespace rt {

// The key code of a key name as scripts and backends name keys: "back", "home", "menu",
// "search", letters "a".."z", digits "0".."9", "enter", "escape", "space", "tab",
// "backspace", "delete", "left", "up", "right", "down", "f1".."f12". Case does not matter.
std::optional<int> keyCodeOf(std::string_view name);

}  // namespace rt
