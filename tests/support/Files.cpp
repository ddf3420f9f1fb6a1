/*
 * Reads files whole in binary and splits text at newlines; a newline at the very end adds no empty
 * line after it.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace support {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace support
