// Every seed of the fuzzers and every input that once found a fault, through its harness as
// the fuzzers run it: each must end in a clean error or a loaded result (a harness aborts,
// naming what went wrong, otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> inputsOf(const std::string& harness) {
    std::vector<std::filesystem::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path dir = std::filesystem::path(MAYDAY_FUZZ_DIR) / kind / harness;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplayTest, KeptInputsEndInACleanErrorOrALoadedResult) {
    for (const auto& entry : fuzz::harnesses()) {
        auto files = inputsOf(std::string(entry.name));
        // Each harness has its seeds: a folder that went missing would pass unseen.
        EXPECT_FALSE(files.empty()) << entry.name;
        for (const auto& file : files) {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entry.run(bytes.str());
        }
    }
}

}  // namespace
