// The script reader: every line parsed, and the game (on the small automation art) run by
// the lines headless for a few ticks each.
#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>

#include "FuzzTargets.h"
#include "Runtime.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "backend/headless/ScriptCommand.h"
#include "backend/headless/ScriptRunner.h"
#include "game/Inventory.h"
#include "log/DebugLog.h"
#include "services/SimulatedServices.h"
#include "support/FreshSession.h"

namespace fuzz {

namespace {

// What one input may run: enough lines and time to reach timers, dialogs and the screens of
// the small art, little enough that an input stays far under a second.
constexpr int kMaxLines = 64;
constexpr double kMaxTicks = 48;
constexpr double kMaxWaitMs = 2000;
// A pointer command on a path searches the object's bounds for a point that takes the
// pointer: thousands of hit tests when the object is covered.
constexpr int kMaxPathSearches = 16;

// Lines the harness parses but does not run: a screenshot writes wherever it is told to, and
// long stretches of time only repeat what a short one does.
bool runnable(const rt::ScriptCommand& c, int& searches) {
    auto name = c.name();
    if (name == "screenshot") return false;
    if ((name == "click" || name == "move" || name == "down" || name == "up") && !c.atPoint &&
        ++searches > kMaxPathSearches)
        return false;
    if (name == "tick" && c.amount > kMaxTicks) return false;
    if (name == "wait" && c.amount > kMaxWaitMs) return false;
    return true;
}

// Errors a command raises on purpose derive from std::runtime_error; a logic error, a bad
// access or an allocation failure is a fault of the code.
void runCommand(rt::ScriptRunner& runner, const rt::ScriptCommand& c, int line) {
    try {
        runner.execute(c);
    } catch (const rt::ScriptError& e) {
        requirePlace(e.what(), "script:");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).empty())
            fail("line " + std::to_string(line) + ": an error without a message");
    } catch (const std::exception& e) {
        fail("line " + std::to_string(line) + " (" + c.text() + "): " + typeid(e).name() + ": " +
             e.what());
    }
}

}  // namespace

void script(std::string_view input) {
    rt::DebugLog::Capture quiet;
    support::FreshSession session;
    {
        auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
        runtime->random().reseed(1);
        mayday::GameApplication::configure(
            {"https://example.org/walkthrough", "example.org", "mayday"});
        try {
            mayday::startGame(runtime, MAYDAY_FIXTURES "/automation", true);
        } catch (const std::exception& e) {
            fail(std::string("the fixture game does not start: ") + e.what());
        }
        runtime->startTicks();
        rt::ScriptRunner runner(runtime);
        std::istringstream in{std::string(input)};
        std::string text;
        int searches = 0;
        for (int line = 1; line <= kMaxLines && !runner.exited() && std::getline(in, text);
             ++line) {
            auto parsed = rt::parseScriptLine(text);
            // A line that does not parse is refused with its reason (the runner adds the line).
            if (!parsed.error.empty()) continue;
            if (!parsed.command || !runnable(*parsed.command, searches)) continue;
            // What is run is what the line says: writing it back parses to the same command.
            auto again = rt::parseScriptLine(parsed.command->text());
            if (!again.error.empty() || !again.command)
                fail("line " + std::to_string(line) + " written back as \"" +
                     parsed.command->text() + "\" does not parse: " + again.error);
            runCommand(runner, *parsed.command, line);
        }
    }
}

}  // namespace fuzz
