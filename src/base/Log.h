#pragma once

#include <string>
#include <string_view>

#include "log/DebugLog.h"

namespace game {

// The debug log, which the engine's lines go to.
inline void debugLog(std::string_view line) {
    rt::DebugLog::write(line);
}

// A line of the engine's own: "MARK : [OWNER] : {OPERATION} : TEXT", MARK being "[X]" for a
// refused call, "[!]" for a warning and "[i]" for a note; an empty operation is left out.
inline void engineLog(std::string_view mark, std::string_view owner, std::string_view operation,
                      std::string_view text) {
    std::string line(mark);
    line += " : [";
    line += owner;
    line += "] : ";
    if (!operation.empty()) {
        line += '{';
        line += operation;
        line += "} : ";
    }
    line += text;
    debugLog(line);
}

}  // namespace game
