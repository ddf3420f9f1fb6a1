#pragma once

#include <optional>
#include <string>

namespace rt {

// The playing time of an OGG Vorbis file in milliseconds; empty, with a message naming the
// file, when it is missing or not OGG Vorbis.
std::optional<double> oggLengthMs(const std::string& path, std::string& error);

}  // namespace rt
