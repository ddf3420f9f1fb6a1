/*
 * Looks up harnesses by name in one table and gives them shared helpers to report findings and
 * write scratch files. The table and the scratch folder are made on first use. A failed message
 * check or write ends in an abort.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzz {

const std::vector<Entry>& harnesses() {
    static const std::vector<Entry> all{
        {"svg_file", svgFile},  {"art_attributes", artAttributes},
        {"manifest", manifest}, {"config", config},
        {"script", script},     {"music", music},
    };
    return all;
}

Harness find(std::string_view name) {
    for (auto& e : harnesses())
        if (e.name == name) return e.run;
    // An unknown name gives null, so test the result before calling it.
    return nullptr;
}

void fail(std::string_view what) {
    // A string_view need not end in a zero byte, so its length bounds the print.
    std::fprintf(stderr, "fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

void requirePlace(const std::string& message, std::string_view place) {
    if (message.find(place) == std::string::npos)
        fail("the message does not name " + std::string(place) + ": " + message);
}

namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        // The process id keeps fuzzers running side by side out of each other's files.
        dir =
            std::filesystem::temp_directory_path() / ("mayday-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

const std::filesystem::path& scratch() {
    static Scratch s;
    return s.dir;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the scratch file " + path.string());
}

}  // namespace fuzz
