#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// What an OGG Vorbis file holds: its frames (one sample per channel) at their rate, and its
// playing time in milliseconds.
struct OggInfo {
    std::int64_t frames = 0;
    long rate = 0;
    double lengthMs = 0;

    // Empty, with a message naming the file, when it is missing, empty or not OGG Vorbis.
    static std::optional<OggInfo> read(const std::string& path, std::string& error);
};

}  // namespace rt
