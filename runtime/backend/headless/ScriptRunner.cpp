/*
 * Drives a runtime through a script, one line at a time: each line is parsed, run through its
 * table entry, and any failure comes out as a ScriptError carrying the line's number and text.
 * Table entries call back into the runner to move virtual time or the pointer. Once the app is
 * exiting, no further line runs and time stops advancing.
 */
#include "backend/headless/ScriptRunner.h"

#include <cmath>
#include <istream>

#include "Runtime.h"
#include "backend/headless/ScriptCommandTable.h"
#include "display/DisplayPath.h"
#include "log/FrameLog.h"

namespace rt {

namespace {

// A line that cannot run; turned into a ScriptError with the line's number and text.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace

// what() carries the full text with the place; reason() keeps the bare message for callers that
// show the place themselves.
ScriptError::ScriptError(int line, const std::string& text, const std::string& message)
    : std::runtime_error("script:" + std::to_string(line) + ": " + quoteText(text) + ": " +
                         message),
      line_(line),
      reason_(message) {}

ScriptRunner::ScriptRunner(std::shared_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

bool ScriptRunner::exited() const {
    return runtime_->app().exiting();
}

void ScriptRunner::run(std::istream& script) {
    std::string line;
    // Blank and comment lines are counted too, so the numbers match the script file.
    int number = 0;
    while (!exited() && std::getline(script, line)) runLine(line, ++number);
}

void ScriptRunner::runLine(const std::string& text, int line) {
    if (exited()) return;
    auto parsed = parseScriptLine(text);
    if (!parsed.error.empty()) throw ScriptError(line, text, parsed.error);
    if (!parsed.command) return;
    // Handed to the frame log before the line runs, so even a line that fails is noted there.
    FrameLog::scriptLine(line, text);
    try {
        execute(*parsed.command);
    } catch (const ScriptError&) {
        // Already names its line; the handler below would wrap it a second time.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(line, text, e.what());
    }
}

// Runs everything due up to and including `time`, then sets the clock there. With work due at 16,
// 16 and 33 and a target of 40, the pacer is called for 16, 33 and 40. If something that runs
// makes the app exit, the clock stays short of the target.
void ScriptRunner::advanceTo(double time) {
    auto& s = runtime_->scheduler();
    double paced = -1;
    while (!exited()) {
        // Asked anew each round, since what just ran may have scheduled more.
        double due = s.nextDue();
        if (due > time) {
            if (pacer_) pacer_(time);
            s.advanceTo(time);
            return;
        }
        // Several things may fall due at one moment: the pacer sees the moment once.
        if (pacer_ && due != paced) pacer_(due);
        paced = due;
        s.runNext(due);
    }
}

void ScriptRunner::ticks(int n) {
    auto& s = runtime_->scheduler();
    // With nothing scheduled at all there is no tick to advance to; "tick 0" passes regardless.
    if (n > 0 && !std::isfinite(s.nextDue())) throw Failure("the display ticks have not started");
    // The tick time is fetched each round because running one tick may alter when the next falls.
    for (int i = 0; i < n && !exited(); ++i) advanceTo(s.nextTickTime());
}

std::shared_ptr<DisplayObject> ScriptRunner::shown(const std::string& path) {
    std::string error;
    auto object = displaypath::find(runtime_->stage(), path, error);
    if (!object) throw Failure("no object " + quoteText(path) + ": " + error);
    // A script may only point at what a player could see, so a hidden object fails with the
    // reason.
    if (auto why = displaypath::whyHidden(*object, path); !why.empty()) throw Failure(why);
    return object;
}

void ScriptRunner::pointAt(const ScriptCommand& c) {
    auto& pointer = runtime_->pointer();
    if (c.atPoint) {
        pointer.moveTo(c.x, c.y);
        return;
    }
    auto object = shown(c.target);
    // Finding the object is not enough: there must be a stage point where it takes the pointer, or
    // the line fails before the pointer moves.
    auto p = displaypath::pointerPoint(pointer, runtime_->stage(), object);
    if (!p)
        throw Failure(quoteText(c.target) +
                      " has no point on the stage where it takes the pointer");
    pointer.moveTo(p->x, p->y);
}

void ScriptRunner::execute(const ScriptCommand& c) {
    if (c.entry) c.entry->run(*this, c);
}

}  // namespace rt
