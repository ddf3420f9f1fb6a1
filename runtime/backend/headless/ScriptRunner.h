#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "backend/Backend.h"
#include "backend/headless/ScriptCommand.h"

namespace rt {

class DisplayObject;
class Runtime;

// A script line that failed: the message is "script:LINE: "TEXT": what went wrong".
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& text, const std::string& message);
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

  private:
    int line_;
    std::string reason_;
};

// Runs automation scripts against a runtime: input goes the real pointer and key paths, time
// advances only when a line says so. Stops at the end of the script or when the app exits.
// What each command does is its entry in the command table (ScriptCommandTable.h).
class ScriptRunner {
  public:
    explicit ScriptRunner(std::shared_ptr<Runtime> runtime);

    // Called before the clock moves to `time` (ms): a window backend waits there for real
    // time and presents the frame; headless leaves it unset.
    void setPacer(std::function<void(double time)> pacer) { pacer_ = std::move(pacer); }

    // Runs every line; throws ScriptError at the first line that fails.
    void run(std::istream& script);
    // Parses and runs one line (numbered `line` for messages).
    void runLine(const std::string& text, int line);
    // Runs a parsed command; throws std::runtime_error saying why it cannot.
    void execute(const ScriptCommand& command);

    bool exited() const;

    // For the commands.
    Runtime& runtime() { return *runtime_; }
    // Moves the clock to `time`, one due tick or timer at a time, so that an exit stops the
    // clock at the moment it happened.
    void advanceTo(double time);
    // Runs `n` display ticks (fails when the ticks have not started).
    void ticks(int n);
    // Moves the pointer to the command's point, or onto a point where its path takes the
    // pointer (fails saying why there is none).
    void pointAt(const ScriptCommand& c);

  private:
    std::shared_ptr<DisplayObject> shown(const std::string& path);

    std::shared_ptr<Runtime> runtime_;
    std::function<void(double)> pacer_;
};

}  // namespace rt
