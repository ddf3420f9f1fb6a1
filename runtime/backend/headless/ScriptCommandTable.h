#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/headless/ScriptCommand.h"

namespace rt {

class ScriptRunner;

// A word of a script line; a quoted one has had its escapes resolved.
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

// One script command, all in one place: its name, how its arguments parse (the error, or ""
// when they fill in the command), how it is written back, and what it does. A failure while
// running throws std::runtime_error saying why.
struct ScriptCommandEntry {
    std::string_view name;
    std::string (*parse)(const std::vector<ScriptToken>& args, ScriptCommand& command);
    std::string (*format)(const ScriptCommand& command);
    void (*run)(ScriptRunner& runner, const ScriptCommand& command);
};

// The entry of that name, or none.
const ScriptCommandEntry* findScriptCommand(std::string_view name);

}  // namespace rt
