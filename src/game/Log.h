#pragma once

#include <iostream>
#include <string_view>

namespace game {

// The debug log: one line per write on standard output, flushed so that it interleaves with
// whatever else the process writes.
inline void debugLog(std::string_view line) {
    std::cout << line << '\n' << std::flush;
}

}  // namespace game
