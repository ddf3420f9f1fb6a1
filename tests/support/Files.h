#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The lines of `text`, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace support
