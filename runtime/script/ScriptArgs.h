#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "script/ScriptValue.h"

namespace rt {

// Reads the literal arguments of one `hub` or `api` call; a missing or wrong one stops the
// script (ScriptRefusal) naming its position, counted from 1.
class ScriptArgs {
  public:
    // More than `most` arguments is refused at once.
    ScriptArgs(const std::vector<ScriptValue>& args, std::size_t most);

    std::size_t size() const { return args_.size(); }
    // Absent or none.
    bool absent(std::size_t i) const { return i >= args_.size() || args_[i].isNone(); }
    std::string text(std::size_t i) const;
    std::string textOr(std::size_t i, const std::string& fallback) const;
    // Absent or none: none.
    std::optional<std::string> optionalText(std::size_t i) const;
    bool flag(std::size_t i) const;
    bool flagOr(std::size_t i, bool fallback) const;
    double number(std::size_t i) const;
    double numberOr(std::size_t i, double fallback) const;
    // A number the caller turns into an int (a position, an index): one outside an int's
    // range has no such value, so it is refused. The fallback passes as it is (unset: NaN).
    double intRangeOr(std::size_t i, double fallback) const;
    int integerOr(std::size_t i, int fallback) const;
    // A function (fn:LABEL), or nullptr when absent.
    const ScriptFunction* functionOrNone(std::size_t i) const;
    // Any value, as the hub's log writes it.
    std::string anyText(std::size_t i) const;

  private:
    // The caller keeps the arguments for the length of the call.
    const std::vector<ScriptValue>& args_;
};

}  // namespace rt
