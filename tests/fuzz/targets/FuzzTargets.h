#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// One harness: takes an input and returns when it ended in a clean error (a message that
// names where) or a loaded result. Anything else is a finding: an unexpected exception or a
// message without its place aborts, and the sanitizers catch the rest.
using Harness = void (*)(std::string_view input);

struct Entry {
    std::string_view name;
    Harness run;
};

void svgFile(std::string_view input);
void artAttributes(std::string_view input);
void manifest(std::string_view input);
void config(std::string_view input);
void script(std::string_view input);
void music(std::string_view input);

// Every harness by the name its fuzzer program and its corpus folder carry.
const std::vector<Entry>& harnesses();
Harness find(std::string_view name);

// Reports a finding with the input's outcome and aborts.
[[noreturn]] void fail(std::string_view what);
// Fails unless `message` contains `place` (the file, key or line it must name).
void requirePlace(const std::string& message, std::string_view place);

// A folder of this process's own for the files a harness writes (removed at exit).
const std::filesystem::path& scratch();
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fuzz
