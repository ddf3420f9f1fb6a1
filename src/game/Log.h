#pragma once

#include <string_view>

#include "system/DebugLog.h"

namespace game {

// The debug log, which the engine's lines go to.
inline void debugLog(std::string_view line) {
    rt::DebugLog::write(line);
}

}  // namespace game
