#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/ScriptValue.h"

namespace rt {

// One parsed line of an automation script.
struct ScriptCommand {
    enum class Kind {
        Tick,   // amount = ticks
        Wait,   // amount = milliseconds
        Click,  // target = path, or atPoint with x, y
        Move,   // as Click
        Down,   // x, y
        Up,     // x, y
        Key,    // target = key name, keyCode
        Deactivate,
        Activate,
        ExitRequest,
        Dialog,      // amount = button position
        Net,         // on
        Hub,         // target = operation, args
        Api,         // target = operation, args
        Screenshot,  // target = file, or empty
        Dump,        // target = path, or empty for the stage
        Time,        // writes the clock to the trace
    };
    Kind kind = Kind::Tick;
    std::string target;
    bool atPoint = false;
    double x = 0, y = 0;
    double amount = 0;
    int keyCode = 0;
    bool on = false;
    std::vector<ScriptValue> args;  // functions carry only their label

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
