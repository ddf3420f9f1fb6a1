/*
 * Routes each line either to the innermost living Capture or to the process's streams, chosen at
 * each call by one static pointer. Captures form a stack through their previous_ links, so they
 * must be destroyed in the reverse order of their creation.
 */
#include "log/DebugLog.h"

#include <iostream>
#include <utility>

namespace rt {

void DebugLog::write(std::string_view line) {
    if (capture_) {
        capture_->lines_.emplace_back(line);
        return;
    }
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushed so that the lines interleave with whatever else the process writes.
    std::cout << '\n' << std::flush;
}

void DebugLog::warn(std::string_view text) {
    std::string line = "mayday: ";
    line += text;
    if (capture_) {
        capture_->warnings_.push_back(std::move(line));
        return;
    }
    std::cerr << line << '\n' << std::flush;
}

DebugLog::Capture::Capture() : previous_(capture_) {
    capture_ = this;
}

DebugLog::Capture::~Capture() {
    capture_ = previous_;
}

// Leaves lines_ empty, so the next call gives just what was written in between.
std::vector<std::string> DebugLog::Capture::take() {
    return std::exchange(lines_, {});
}

std::vector<std::string> DebugLog::Capture::takeWarnings() {
    return std::exchange(warnings_, {});
}

}  // namespace rt
