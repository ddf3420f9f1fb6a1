/*
 * Gives typed access by index to a script call's arguments. The plain readers throw a refusal when
 * the argument is missing or of another type; the variants with a fallback first test for absent
 * or none, then hand over to the plain reader, so a value of the wrong type is still refused
 * rather than replaced. Only the text form for logging accepts every value.
 */
#include "script/ScriptArgs.h"

#include "log/Trace.h"
#include "script/ScriptHooks.h"

namespace rt {

namespace {

// Builds the refusal without throwing it; index 0 is reported as argument 1.
ScriptRefusal wrong(std::size_t i, const std::string& what) {
    return ScriptRefusal("argument " + std::to_string(i + 1) + " must be " + what);
}

}  // namespace

ScriptArgs::ScriptArgs(const std::vector<ScriptValue>& args, std::size_t most) : args_(args) {
    if (args.size() > most)
        throw ScriptRefusal("takes at most " + std::to_string(most) + " arguments");
}

std::string ScriptArgs::text(std::size_t i) const {
    if (i < args_.size())
        if (auto* t = args_[i].text()) return *t;
    throw wrong(i, "a text");
}

std::string ScriptArgs::textOr(std::size_t i, const std::string& fallback) const {
    return absent(i) ? fallback : text(i);
}

std::optional<std::string> ScriptArgs::optionalText(std::size_t i) const {
    if (absent(i)) return std::nullopt;
    return text(i);
}

bool ScriptArgs::flag(std::size_t i) const {
    if (i < args_.size())
        if (auto* f = args_[i].flag()) return *f;
    throw wrong(i, "true or false");
}

bool ScriptArgs::flagOr(std::size_t i, bool fallback) const {
    return absent(i) ? fallback : flag(i);
}

double ScriptArgs::number(std::size_t i) const {
    if (i < args_.size())
        if (auto* n = args_[i].number()) return *n;
    throw wrong(i, "a number");
}

double ScriptArgs::numberOr(std::size_t i, double fallback) const {
    return absent(i) ? fallback : number(i);
}

// The range test is written negated so that a NaN argument, which fails both comparisons, is
// refused too. 2147483647.9 passes, 2147483648 does not.
double ScriptArgs::intRangeOr(std::size_t i, double fallback) const {
    if (absent(i)) return fallback;
    const double n = number(i);
    // Truncated toward zero when converted: anything short of the next whole number past
    // either end still fits.
    if (!(n > -2147483649.0 && n < 2147483648.0))
        throw wrong(i, "a number from -2147483648 to 2147483647");
    return n;
}

int ScriptArgs::integerOr(std::size_t i, int fallback) const {
    return static_cast<int>(intRangeOr(i, fallback));
}

// The pointer leads into the caller's argument list and is valid only as long as that list is
// unchanged.
const ScriptFunction* ScriptArgs::functionOrNone(std::size_t i) const {
    if (absent(i)) return nullptr;
    if (auto* f = args_[i].function()) return f;
    throw wrong(i, "fn:LABEL or none");
}

// A missing argument gives "undefined", an explicit none gives "null".
std::string ScriptArgs::anyText(std::size_t i) const {
    if (i >= args_.size()) return "undefined";
    const auto& v = args_[i];
    if (auto* t = v.text()) return *t;
    if (auto* n = v.number()) return formatNumber(*n);
    if (auto* f = v.flag()) return *f ? "true" : "false";
    if (v.isNone()) return "null";
    return "function Function() {}";
}

}  // namespace rt
