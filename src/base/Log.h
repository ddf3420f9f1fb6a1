#pragma once

#include <string_view>

#include "log/DebugLog.h"

namespace game {

// The debug log, which the engine's lines go to.
inline void debugLog(std::string_view line) {
    rt::DebugLog::write(line);
}

}  // namespace game
