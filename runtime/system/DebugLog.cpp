/*
 * Sends each line to the stream, flushed at once, then to the observer; either may be unset.
 */
#include "system/DebugLog.h"

#include <iostream>

namespace rt {

DebugLog::DebugLog() : out_(&std::cout) {}

void DebugLog::write(std::string_view line) {
    if (out_) {
        out_->write(line.data(), static_cast<std::streamsize>(line.size()));
        *out_ << '\n';
        out_->flush();
    }
    if (observer_) observer_(line);
}

}  // namespace rt
