#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptValue.h"

namespace rt {

struct ScriptCommandEntry;

// The longest stretch of virtual time one `wait` or `tick` line may cover: a day. Longer
// stretches would keep a run busy for hours.
inline constexpr double MAX_SCRIPT_SPAN_MS = 86'400'000;

// One parsed line of an automation script. Which fields a command uses is up to its entry in
// the command table (ScriptCommandTable.h).
struct ScriptCommand {
    const ScriptCommandEntry* entry = nullptr;
    std::string target;  // a path, key name, operation or file
    bool atPoint = false;
    double x = 0, y = 0;
    double amount = 0;  // ticks, milliseconds or a button position
    int keyCode = 0;
    bool shift = false;  // a key name given as shift+NAME
    bool on = false;
    std::vector<ScriptValue> args;  // functions carry only their label

    std::string_view name() const;
    // The command written back as a canonical script line.
    std::string text() const;
};

// The outcome of parsing a line: a command, nothing (a blank or comment line), or an error.
struct ParsedLine {
    std::optional<ScriptCommand> command;
    std::string error;  // non-empty on error
};

ParsedLine parseScriptLine(std::string_view line);

}  // namespace rt
