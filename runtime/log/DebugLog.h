#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The process's one log sink. The debug log (the developer output: one line per write) goes
// to standard output and nothing else goes there; warnings (a broken asset, a missing frame
// label, a sound that cannot play) go to standard error, each behind "mayday: ". While a
// Capture lives, both go to it instead, so that tests read what would have been written.
class DebugLog {
  public:
    DebugLog() = delete;

    static void write(std::string_view line);
    static void warn(std::string_view text);

    // Collects the debug log and the warnings while it lives. Captures nest: the one made
    // last collects, and the one before it collects again once it is gone.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<std::string>& lines() const { return lines_; }
        // The debug-log lines since the last call.
        std::vector<std::string> take();
        // The warnings as standard error would show them ("mayday: ...").
        const std::vector<std::string>& warnings() const { return warnings_; }
        std::vector<std::string> takeWarnings();

      private:
        friend class DebugLog;
        Capture* previous_;
        std::vector<std::string> lines_;
        std::vector<std::string> warnings_;
    };

  private:
    // The capture that collects, or null; it unlinks itself when it goes.
    static inline Capture* capture_ = nullptr;
};

}  // namespace rt
