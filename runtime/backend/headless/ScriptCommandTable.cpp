/*
 * Holds the whole vocabulary of automation scripts: for each command, how its arguments are
 * checked, how it is written back and what it does to the running game. Parsers work on the words
 * alone and report trouble as a returned text, while anything that depends on the game's present
 * state is checked at run time and thrown. The parsed values travel between the two in the fields
 * of ScriptCommand, so a command's three functions must agree on which fields they use. Commands
 * of the same shape share a parser and a formatter, and the table at the end ties them to names.
 */
#include "backend/headless/ScriptCommandTable.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "Runtime.h"
#include "backend/headless/ScriptRunner.h"
#include "display/DisplayPath.h"
#include "event/KeyCodes.h"
#include "log/Trace.h"
#include "system/FromChars.h"

namespace rt {

namespace {

using Args = std::vector<ScriptToken>;

// The token has to be a number from end to end: "12ms" stops before `end` and is refused, as are
// infinities, NaN and anything in quotes.
std::optional<double> number(const ScriptToken& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    double v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = fromChars(t.text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number from 0 to `max`.
std::optional<double> count(const ScriptToken& t, double max) {
    // The result stays a double; 2.5 fails the comparison with its own floor.
    auto v = number(t);
    if (!v || *v < 0 || *v > max || *v != std::floor(*v)) return std::nullopt;
    return v;
}

// Instance names joined by dots, optionally starting with "@stage." (or "@stage" or "@root"
// alone); a part "#N" is the child at index N.
bool validPath(const ScriptToken& t) {
    if (t.quoted || t.text.empty()) return false;
    std::string_view p = t.text;
    if (p == "@stage" || p == "@root") return true;
    // "@stage.a.b" is checked as "a.b", while "@stage." leaves one empty part and fails below.
    if (p.starts_with("@stage.")) p.remove_prefix(7);
    std::size_t start = 0;
    while (true) {
        auto dot = p.find('.', start);
        // Each round checks one part, so "a..b" fails at its empty middle. An @ inside a part is
        // refused too, which rules out "@root.a".
        auto part = p.substr(start, dot == std::string_view::npos ? p.npos : dot - start);
        if (part.empty() || part.find('@') != part.npos) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

// Starts with a letter or an underscore; digits and dots may follow, so "a.b1" passes and "1a"
// does not.
bool identifier(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!(alpha || (i > 0 && (digit || c == '.')))) return false;
    }
    return true;
}

// Quotes are looked at first, so "true" or "12" in quotes stays a text. A function gets only its
// label here; runOperation gives it something to call. A bare "fn:" has no label and ends up
// refused.
std::optional<ScriptValue> literal(const ScriptToken& t) {
    if (t.quoted) return ScriptValue{t.text};
    if (t.text == "true") return ScriptValue{true};
    if (t.text == "false") return ScriptValue{false};
    if (t.text == "none") return ScriptValue{ScriptValue::None{}};
    if (t.text.starts_with("fn:") && t.text.size() > 3)
        return ScriptValue{ScriptFunction{t.text.substr(3), {}}};
    if (auto v = number(t)) return ScriptValue{*v};
    return std::nullopt;
}

std::string word(const ScriptCommand& c) {
    return std::string(c.name());
}

std::string xy(const ScriptCommand& c) {
    return formatNumber(c.x) + " " + formatNumber(c.y);
}

// Commands without arguments.

std::string noArgs(const Args& a, ScriptCommand& c) {
    return a.empty() ? "" : word(c) + " takes no arguments";
}

std::string justName(const ScriptCommand& c) {
    return word(c);
}

// tick [N]

std::string parseTick(const Args& a, ScriptCommand& c) {
    // A bare "tick" means one tick and is written back with its number.
    c.amount = 1;
    if (a.size() > 1) return "tick takes at most one argument: the number of ticks";
    if (a.empty()) return "";
    // Two limits give two messages: 1.5 is told that a whole number is needed, 100000000 that a
    // day is the most.
    auto v = count(a[0], 9e15);
    if (!v) return "tick needs a whole number of ticks, not " + quoteText(a[0].text);
    // A day even at the highest frame rate (1000); the frame rate of the moment decides.
    if (*v > MAX_SCRIPT_SPAN_MS)
        return "tick runs at most a day of virtual time: " + formatNumber(MAX_SCRIPT_SPAN_MS) +
               " ticks at 1000 frames a second, not " + a[0].text;
    c.amount = *v;
    return "";
}

std::string formatAmount(const ScriptCommand& c) {
    return word(c) + " " + formatNumber(c.amount);
}

// The real length depends on the frame rate, known only now. At 60 frames a second 5,184,000 ticks
// are exactly a day and pass; one more is refused. A rate of zero would divide to infinity and be
// refused as well.
void runTick(ScriptRunner& r, const ScriptCommand& c) {
    double fps = r.runtime().stage().frameRate();
    if (c.amount > 0 && c.amount * 1000 / fps > MAX_SCRIPT_SPAN_MS)
        throw std::runtime_error(formatNumber(c.amount) + (c.amount == 1 ? " tick" : " ticks") +
                                 " at " + formatNumber(fps) +
                                 " frames a second run more than a day of virtual time");
    // The parser's limit of 86,400,000 keeps the amount well inside an int.
    r.ticks(static_cast<int>(c.amount));
}

// wait MS

std::string parseWait(const Args& a, ScriptCommand& c) {
    if (a.size() != 1) return "wait takes one argument: milliseconds";
    auto v = number(a[0]);
    // Zero is allowed: the clock stays put, but whatever is already due still runs.
    if (!v || *v < 0) return "wait needs milliseconds (0 or more), not " + quoteText(a[0].text);
    if (*v > MAX_SCRIPT_SPAN_MS)
        return "wait covers at most a day: " + formatNumber(MAX_SCRIPT_SPAN_MS) +
               " milliseconds, not " + a[0].text;
    c.amount = *v;
    return "";
}

// The script gives a span, the runner wants a moment, so the span is added to the present virtual
// time.
void runWait(ScriptRunner& r, const ScriptCommand& c) {
    r.advanceTo(r.runtime().scheduler().now() + c.amount);
}

// click PATH | X Y, move PATH | X Y

std::string parsePathOrPoint(const Args& a, ScriptCommand& c) {
    // The number of arguments alone decides the form: "click 5" looks for an object named 5,
    // "click 5 7" aims at a point.
    if (a.size() == 1) {
        if (!validPath(a[0])) return "not a path: " + quoteText(a[0].text);
        c.target = a[0].text;
        return "";
    }
    if (a.size() != 2) return word(c) + " takes a path or two numbers X Y";
    auto x = number(a[0]), y = number(a[1]);
    if (!x || !y) return word(c) + " X Y needs two numbers";
    // Tells the formatter and ScriptRunner::pointAt to use x and y; otherwise they go by `target`.
    c.atPoint = true;
    c.x = *x;
    c.y = *y;
    return "";
}

std::string formatPathOrPoint(const ScriptCommand& c) {
    return word(c) + " " + (c.atPoint ? xy(c) : c.target);
}

// The pointer moves first, so the press lands on the target. If the target is missing or hidden,
// pointAt throws and nothing is pressed. No virtual time passes between press and release.
void runClick(ScriptRunner& r, const ScriptCommand& c) {
    r.pointAt(c);
    r.runtime().pointer().press();
    r.runtime().pointer().release();
}

void runMove(ScriptRunner& r, const ScriptCommand& c) {
    r.pointAt(c);
}

// down PATH | X Y, up PATH | X Y: half a click, so that a script can hold a button down.

void runDown(ScriptRunner& r, const ScriptCommand& c) {
    r.pointAt(c);
    r.runtime().pointer().press();
}

// The pointer moves before the button is let go, so "down" on one object and "up" on another makes
// a drag.
void runUp(ScriptRunner& r, const ScriptCommand& c) {
    r.pointAt(c);
    r.runtime().pointer().release();
}

// key NAME

// A name may carry Shift: "shift+tab".
std::string parseKey(const Args& a, ScriptCommand& c) {
    if (a.size() != 1) return word(c) + " takes one argument: the key name";
    std::string_view name = a[0].text;
    constexpr std::string_view shift = "shift+";
    // The prefix counts in any letter case, so "SHIFT+tab" sets `shift` and leaves "tab". The size
    // test keeps the comparison inside the name, and a lone "shift+" is looked up as it stands.
    if (name.size() > shift.size() &&
        std::equal(shift.begin(), shift.end(), name.begin(), [](char x, char y) {
            return x == std::tolower(static_cast<unsigned char>(y));
        })) {
        c.shift = true;
        name.remove_prefix(shift.size());
    }
    auto code = keyCodeOf(name);
    // The message quotes the word as it was written, with its prefix.
    if (a[0].quoted || !code) return "unknown key " + quoteText(a[0].text);
    // Kept without the prefix, which formatTarget puts back from `shift`.
    c.target = std::string(name);
    c.keyCode = *code;
    return "";
}

std::string formatTarget(const ScriptCommand& c) {
    return word(c) + " " + (c.shift ? "shift+" : "") + c.target;
}

void runKey(ScriptRunner& r, const ScriptCommand& c) {
    r.runtime().app().pressKey(c.keyCode, c.target, c.shift);
}

void runKeyDown(ScriptRunner& r, const ScriptCommand& c) {
    r.runtime().app().keyDown(c.keyCode, c.target, c.shift);
}

void runKeyUp(ScriptRunner& r, const ScriptCommand& c) {
    r.runtime().app().keyUp(c.keyCode, c.target, c.shift);
}

// deactivate, activate, exit-request, time

void runDeactivate(ScriptRunner& r, const ScriptCommand&) {
    r.runtime().app().deactivate();
}

void runActivate(ScriptRunner& r, const ScriptCommand&) {
    r.runtime().app().activate();
}

void runExitRequest(ScriptRunner& r, const ScriptCommand&) {
    r.runtime().app().requestExit();
}

void runTime(ScriptRunner& r, const ScriptCommand&) {
    r.runtime().trace().writeLine("time " + formatNumber(r.runtime().scheduler().now()));
}

// dialog N

std::string parseDialog(const Args& a, ScriptCommand& c) {
    if (a.size() != 1) return "dialog takes one argument: the button position";
    // Only the form is checked here; whether such a button exists is for the open dialog to say.
    auto v = count(a[0], 1000);
    if (!v) return "dialog needs a button position (0, 1, ...), not " + quoteText(a[0].text);
    c.amount = *v;
    return "";
}

void runDialog(ScriptRunner& r, const ScriptCommand& c) {
    // An empty function here means that no dialog is waiting to be closed.
    auto& closer = r.runtime().scriptHooks().dialogCloser();
    if (!closer) throw std::runtime_error("no native dialog is open");
    try {
        closer(static_cast<int>(c.amount));
    } catch (const ScriptRefusal& e) {
        // A refusal is passed on as the std::runtime_error that a table entry promises for a
        // command that cannot run.
        throw std::runtime_error(e.what());
    }
}

// net on | off

std::string parseNet(const Args& a, ScriptCommand& c) {
    if (a.size() != 1 || a[0].quoted || (a[0].text != "on" && a[0].text != "off"))
        return "net takes on or off";
    c.on = a[0].text == "on";
    return "";
}

std::string formatNet(const ScriptCommand& c) {
    return c.on ? "net on" : "net off";
}

void runNet(ScriptRunner& r, const ScriptCommand& c) {
    r.runtime().network().setReachable(c.on);
}

// hub NAME [ARG...] and api NAME [ARG...]: an operation the game registered (the services
// hub's, or its own facades' for setting up a scene), called with literal arguments.

std::string parseOperation(const char* word, const Args& a, ScriptCommand& c) {
    // Serves both `hub` and `api`, with `word` naming the one in use. It checks only the form of
    // the name, since the registered operations belong to a runtime that the parser does not have.
    if (a.empty()) return std::string(word) + " needs an operation name";
    if (a[0].quoted || !identifier(a[0].text))
        return "not an operation name: " + quoteText(a[0].text);
    c.target = a[0].text;
    for (std::size_t i = 1; i < a.size(); ++i) {
        auto v = literal(a[i]);
        if (!v)
            return "not a literal: " + quoteText(a[i].text) +
                   " (numbers, true, false, none, \"text\", fn:LABEL)";
        c.args.push_back(std::move(*v));
    }
    return "";
}

// Each argument writes itself, so the line reads back only while its format stays within what
// literal() accepts.
std::string formatOperation(const char* word, const ScriptCommand& c) {
    std::string s = std::string(word) + " " + c.target;
    for (auto& a : c.args) s += " " + a.format();
    return s;
}

// Failures are of two kinds. An unknown operation or a ScriptRefusal fails the script line, while
// any other exception counts as an outcome of the operation: for `hub` it is traced as "hub.error"
// with its text, and the script goes on.
void runOperation(ScriptRunner& r, const ScriptCommand& c, const std::string& service,
                  const ScriptHooks::HubOperation* op) {
    auto& rt = r.runtime();
    if (!op) throw std::runtime_error("unknown " + service + " operation " + quoteText(c.target));
    // The callbacks are put into a copy, because the command is const and keeps only their labels.
    std::vector<ScriptValue> args = c.args;
    // The game may hold on to a callback for long. A weak pointer keeps that from prolonging the
    // runtime's life, and a call that comes after its end does nothing.
    std::weak_ptr<Runtime> weak = rt.shared_from_this();
    for (auto& a : args) {
        auto* f = std::get_if<ScriptFunction>(&a.value);
        if (!f) continue;
        // The label is copied in because `args` ends with this function. When called, fn:done
        // traces "callback done" followed by the values it was given.
        f->call = [weak, label = f->label](const std::vector<ScriptValue>& got) {
            auto runtime = weak.lock();
            if (!runtime) return;
            std::string line = "callback " + label;
            for (auto& v : got) line += " " + v.format();
            runtime->trace().writeLine(line);
        };
    }
    std::optional<ScriptValue> result;
    try {
        result = (*op)(args);
    } catch (const ScriptRefusal& e) {
        throw std::runtime_error(service + " " + c.target + ": " + e.what());
    } catch (const std::exception& e) {
        rt.trace().writeLine(service + ".error " + quoteText(e.what()));
        return;
    }
    // An operation that returns nothing leaves no result line.
    if (result) rt.trace().writeLine(service + ".result " + result->format());
}

std::string parseHub(const Args& a, ScriptCommand& c) {
    return parseOperation("hub", a, c);
}
std::string formatHub(const ScriptCommand& c) {
    return formatOperation("hub", c);
}
void runHub(ScriptRunner& r, const ScriptCommand& c) {
    // The lookup may yield null, which runOperation reports as an unknown operation.
    runOperation(r, c, "hub", r.runtime().scriptHooks().hubOperation(c.target));
}

std::string parseApi(const Args& a, ScriptCommand& c) {
    return parseOperation("api", a, c);
}
std::string formatApi(const ScriptCommand& c) {
    return formatOperation("api", c);
}
void runApi(ScriptRunner& r, const ScriptCommand& c) {
    runOperation(r, c, "api", r.runtime().scriptHooks().apiOperation(c.target));
}

// screenshot [FILE]

std::string parseScreenshot(const Args& a, ScriptCommand& c) {
    if (a.size() > 1) return "screenshot takes at most one argument: the file";
    if (a.size() == 1) c.target = a[0].text;
    // An empty name is refused because an empty `target` already stands for the form without a
    // file.
    if (a.size() == 1 && c.target.empty()) return "screenshot needs a file name";
    return "";
}

std::string formatScreenshot(const ScriptCommand& c) {
    // Always quoted, since a file name may hold blanks.
    return c.target.empty() ? "screenshot" : "screenshot " + quoteText(c.target);
}

void runScreenshot(ScriptRunner& r, const ScriptCommand& c) {
    auto& capture = r.runtime().capture();
    if (c.target.empty()) {
        // An empty result means that the file could not be written; an unset directory is shown as
        // "." in the message.
        if (capture.writeNext().empty())
            throw std::runtime_error(
                "cannot write a screenshot into " +
                quoteText(capture.directory().empty() ? "." : capture.directory()));
    } else if (!capture.write(c.target)) {
        throw std::runtime_error("cannot write the screenshot " + quoteText(c.target));
    }
}

// dump [PATH]

std::string parseDump(const Args& a, ScriptCommand& c) {
    if (a.size() > 1) return "dump takes at most one argument: the path";
    // Without an argument `target` stays empty, which runDump takes as the whole stage.
    if (a.size() == 1) {
        if (!validPath(a[0])) return "not a path: " + quoteText(a[0].text);
        c.target = a[0].text;
    }
    return "";
}

std::string formatDump(const ScriptCommand& c) {
    return c.target.empty() ? "dump" : "dump " + c.target;
}

void runDump(ScriptRunner& r, const ScriptCommand& c) {
    auto& rt = r.runtime();
    std::shared_ptr<DisplayObject> object = rt.stagePtr();
    if (!c.target.empty()) {
        std::string error;
        // Hidden objects can be dumped too: unlike pointAt, this does not ask whether the object
        // is shown.
        object = displaypath::find(rt.stage(), c.target, error);
        if (!object) throw std::runtime_error("no object " + quoteText(c.target) + ": " + error);
    }
    for (auto& line : displaypath::dump(object, c.target.empty() ? "@stage" : c.target))
        rt.trace().writeLine(line);
}

// Columns are name, parser, formatter and action. A new command needs a row here and nothing in
// the line parser. Names must be unique, as the search stops at the first match.
const ScriptCommandEntry table[] = {
    {"tick", parseTick, formatAmount, runTick},
    {"wait", parseWait, formatAmount, runWait},
    {"click", parsePathOrPoint, formatPathOrPoint, runClick},
    {"move", parsePathOrPoint, formatPathOrPoint, runMove},
    {"down", parsePathOrPoint, formatPathOrPoint, runDown},
    {"up", parsePathOrPoint, formatPathOrPoint, runUp},
    {"key", parseKey, formatTarget, runKey},
    {"keydown", parseKey, formatTarget, runKeyDown},
    {"keyup", parseKey, formatTarget, runKeyUp},
    {"deactivate", noArgs, justName, runDeactivate},
    {"activate", noArgs, justName, runActivate},
    {"exit-request", noArgs, justName, runExitRequest},
    {"time", noArgs, justName, runTime},
    {"dialog", parseDialog, formatAmount, runDialog},
    {"net", parseNet, formatNet, runNet},
    {"hub", parseHub, formatHub, runHub},
    {"api", parseApi, formatApi, runApi},
    {"screenshot", parseScreenshot, formatScreenshot, runScreenshot},
    {"dump", parseDump, formatDump, runDump},
};

}  // namespace

// Matches the exact name, case included. The entry lives as long as the program, so commands may
// keep the pointer.
const ScriptCommandEntry* findScriptCommand(std::string_view name) {
    for (const auto& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace rt
