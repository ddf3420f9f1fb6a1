/*
 * Carries out automation scripts line by line against a runtime's pointer, app, network, scheduler
 * and capture objects. A line is parsed into a command, and execute dispatches on its kind; a
 * std::exception thrown there comes out of runLine as a ScriptError with the line's number and
 * text. Waits and ticks both go through advanceTo, which moves the scheduler's clock in steps.
 * Exit is polled before a line is read and between clock steps, so a script whose app exits ends
 * quietly, without an error.
 */
#include "backend/headless/ScriptRunner.h"

#include <cmath>
#include <istream>

#include "Runtime.h"
#include "backend/headless/DisplayPath.h"

namespace rt {

namespace {

// A line that cannot run; turned into a ScriptError with the line's number and text.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace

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
    // Counts lines without a command too, so the numbers in errors match the script, starting at
    // 1.
    int number = 0;
    while (!exited() && std::getline(script, line)) runLine(line, ++number);
}

void ScriptRunner::runLine(const std::string& text, int line) {
    // Callers may come here without run, so exit is tested again; a line after exit is ignored
    // unparsed.
    if (exited()) return;
    auto parsed = parseScriptLine(text);
    if (!parsed.error.empty()) throw ScriptError(line, text, parsed.error);
    // Neither an error nor a command means there is nothing to run, which is no failure.
    if (!parsed.command) return;
    try {
        execute(*parsed.command);
    } catch (const ScriptError&) {
        // Already carries its line prefix; the handler below would otherwise catch it as a
        // std::exception and add a second one.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(line, text, e.what());
    }
}

void ScriptRunner::advanceTo(double time) {
    auto& s = runtime_->scheduler();
    // One due time at a time, so that an exit stops the clock where it happened.
    while (!exited()) {
        double due = s.nextDue();
        // Strictly greater, so work due exactly at `time` gets its own step first. With due times
        // 40, 100 and 130, advanceTo(100) steps to 40, then 100, then sees 130 and settles on 100.
        if (due > time) {
            if (pacer_) pacer_(time);
            s.advanceTo(time);
            return;
        }
        if (pacer_) pacer_(due);
        s.advanceTo(due);
    }
}

void ScriptRunner::ticks(int n) {
    auto& s = runtime_->scheduler();
    // An infinite due time means nothing is scheduled, so there is no tick to advance to. A count
    // of zero or less does nothing and cannot fail.
    if (n > 0 && !std::isfinite(s.nextDue())) throw Failure("the display ticks have not started");
    for (int i = 0; i < n && !exited(); ++i) advanceTo(s.nextTickTime());
}

std::shared_ptr<DisplayObject> ScriptRunner::shown(const std::string& path) {
    std::string error;
    auto object = displaypath::find(runtime_->stage(), path, error);
    if (!object) throw Failure("no object " + quoteText(path) + ": " + error);
    // Finding an object is not enough for pointing at it: a non-empty reason from whyHidden also
    // fails the line.
    if (auto why = displaypath::whyHidden(*object, path); !why.empty()) throw Failure(why);
    return object;
}

void ScriptRunner::pointAt(const ScriptCommand& c) {
    auto& pointer = runtime_->pointer();
    // Coordinates are used as given, with no lookup; only a target path must resolve to a shown
    // object.
    if (c.atPoint) {
        pointer.moveTo(c.x, c.y);
        return;
    }
    auto object = shown(c.target);
    auto p = displaypath::pointerPoint(pointer, runtime_->stage(), object);
    if (!p)
        throw Failure(quoteText(c.target) +
                      " has no point on the stage where it takes the pointer");
    pointer.moveTo(p->x, p->y);
}

void ScriptRunner::hub(const ScriptCommand& c) {
    const bool api = c.kind == ScriptCommand::Kind::Api;
    const std::string service = api ? "api" : "hub";
    auto& hooks = runtime_->scriptHooks();
    auto* op = api ? hooks.apiOperation(c.target) : hooks.hubOperation(c.target);
    if (!op) throw Failure("unknown " + service + " operation " + quoteText(c.target));
    // Copied because the command is const and its function arguments still need a body to call.
    std::vector<ScriptValue> args = c.args;
    // Held weakly so that a callback kept by the operation does not keep the runtime alive; called
    // after the runtime is gone, it does nothing.
    std::weak_ptr<Runtime> weak = runtime_;
    for (auto& a : args) {
        auto* f = std::get_if<ScriptFunction>(&a.value);
        if (!f) continue;
        f->call = [weak, label = f->label](const std::vector<ScriptValue>& got) {
            auto rt = weak.lock();
            if (!rt) return;
            std::string line = "callback " + label;
            for (auto& v : got) line += " " + v.format();
            rt->trace().writeLine(line);
        };
    }
    std::optional<ScriptValue> result;
    try {
        result = (*op)(args);
    } catch (const ScriptRefusal& e) {
        // A refusal fails the script line, whereas any other exception below is written to the
        // trace as the operation's outcome and the script goes on.
        throw Failure(service + " " + c.target + ": " + e.what());
    } catch (const std::exception& e) {
        runtime_->trace().writeLine(service + ".error " + quoteText(e.what()));
        return;
    }
    if (result) runtime_->trace().writeLine(service + ".result " + result->format());
}

void ScriptRunner::execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto& rt = *runtime_;
    auto& s = rt.scheduler();
    switch (c.kind) {
        case K::Tick:
            // The cast drops any fraction: 2.9 gives 2 ticks.
            ticks(static_cast<int>(c.amount));
            break;
        case K::Wait:
            // Relative to the current clock: at 500, a wait of 250 runs to 750.
            advanceTo(s.now() + c.amount);
            break;
        case K::Click:
            // Throws before the press when the target cannot be pointed at, so no click lands at
            // the old position.
            pointAt(c);
            rt.pointer().press();
            rt.pointer().release();
            break;
        case K::Move:
            pointAt(c);
            break;
        case K::Down:
            rt.pointer().moveTo(c.x, c.y);
            rt.pointer().press();
            break;
        case K::Up:
            rt.pointer().moveTo(c.x, c.y);
            rt.pointer().release();
            break;
        case K::Key:
            rt.app().pressKey(c.keyCode, c.target);
            break;
        case K::Deactivate:
            rt.app().deactivate();
            break;
        case K::Activate:
            rt.app().activate();
            break;
        case K::ExitRequest:
            rt.app().requestExit();
            break;
        case K::Dialog: {
            auto& closer = rt.scriptHooks().dialogCloser();
            if (!closer) throw Failure("no native dialog is open");
            try {
                closer(static_cast<int>(c.amount));
            } catch (const ScriptRefusal& e) {
                throw Failure(e.what());
            }
            break;
        }
        case K::Net:
            rt.network().setReachable(c.on);
            break;
        case K::Hub:
        case K::Api:
            hub(c);
            break;
        case K::Screenshot: {
            auto& capture = rt.capture();
            if (c.target.empty()) {
                // An empty returned name signals that nothing was written.
                if (capture.writeNext().empty())
                    throw Failure(
                        "cannot write a screenshot into " +
                        quoteText(capture.directory().empty() ? "." : capture.directory()));
            } else if (!capture.write(c.target)) {
                throw Failure("cannot write the screenshot " + quoteText(c.target));
            }
            break;
        }
        case K::Dump: {
            std::shared_ptr<DisplayObject> object = rt.stagePtr();
            if (!c.target.empty()) {
                std::string error;
                // Uses find rather than shown, so hidden objects can be dumped too.
                object = displaypath::find(rt.stage(), c.target, error);
                if (!object) throw Failure("no object " + quoteText(c.target) + ": " + error);
            }
            for (auto& line : displaypath::dump(object, c.target.empty() ? "@stage" : c.target))
                rt.trace().writeLine(line);
            break;
        }
        case K::Time:
            rt.trace().writeLine("time " + formatNumber(s.now()));
            break;
    }
}

}  // namespace rt
