/*
 * Turns a script value into its written form by visiting whichever alternative it holds.
 */
#include "script/ScriptValue.h"

#include "log/Trace.h"

namespace rt {

std::string ScriptValue::format() const {
    // One overload per alternative; std::visit needs a match for each one.
    struct V {
        std::string operator()(None) const { return "none"; }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return quoteText(s); }
        std::string operator()(const ScriptFunction& f) const { return "fn:" + f.label; }
    };
    return std::visit(V{}, value);
}

}  // namespace rt
