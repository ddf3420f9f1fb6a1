#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "media/OggData.h"

namespace rt {

// What an OGG Vorbis file holds: its frames (one sample per channel) at their rate, and its
// playing time in milliseconds; and the file, open, for its decoders.
struct OggInfo {
    std::int64_t frames = 0;
    long rate = 0;
    double lengthMs = 0;
    std::shared_ptr<const OggData> data;

    // Decodes the whole file once. Empty, with a message naming the file, when it is missing,
    // not a regular file, empty, not OGG Vorbis or damaged anywhere: a file refused here is
    // never given to a decoder that seeks in it.
    static std::optional<OggInfo> read(const std::string& path, std::string& error);
};

}  // namespace rt
