#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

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

  private:
    void advanceTo(double time);
    void ticks(int n);
    std::shared_ptr<DisplayObject> shown(const std::string& path);
    void pointAt(const ScriptCommand& c);
    // `hub` and `api`: an operation the game registered, with literal arguments.
    void hub(const ScriptCommand& c);

    std::shared_ptr<Runtime> runtime_;
    std::function<void(double)> pacer_;
};

}  // namespace rt
