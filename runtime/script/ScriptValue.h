#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

struct ScriptValue;

// A function handed to a hub operation by a script (`fn:LABEL`); calling it writes
// `callback LABEL` (and its arguments, if any) to the trace.
struct ScriptFunction {
    std::string label;
    std::function<void(const std::vector<ScriptValue>&)> call;
};

// A literal value of the script language: none, a number, a flag, a text or a function.
struct ScriptValue {
    struct None {
        bool operator==(const None&) const = default;
    };
    std::variant<None, double, bool, std::string, ScriptFunction> value;

    bool isNone() const { return std::holds_alternative<None>(value); }
    const double* number() const { return std::get_if<double>(&value); }
    const bool* flag() const { return std::get_if<bool>(&value); }
    const std::string* text() const { return std::get_if<std::string>(&value); }
    const ScriptFunction* function() const { return std::get_if<ScriptFunction>(&value); }

    // The value as trace lines and scripts write it: none, 3, true, "text", fn:LABEL.
    std::string format() const;
};

}  // namespace rt
