/*
 * Reads a list element by asking the variant for each kind in turn.
 */
#include "game/Value.h"

#include "log/Trace.h"

namespace game {

const std::string& Value::text() const {
    // Static, so that the reference returned for a non-text value outlives the call.
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

std::string Value::toString() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* d = std::get_if<double>(&value_)) return rt::formatNumber(*d);
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
    return "null";
}

}  // namespace game
