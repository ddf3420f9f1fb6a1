#pragma once

// Runs the game binary on fixture scripts and fixture art, as tools and people drive it: the
// fixture of the end-to-end tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Program.h"

namespace e2e {

namespace fs = std::filesystem;

inline const std::string fixtures = MAYDAY_FIXTURES;
inline const std::string assets = fixtures + "/automation";
inline const std::string config = fixtures + "/automation/mayday.toml";

using support::linesOf;
using support::readFile;

struct Outcome {
    int status = -1;
    std::string out, err;
    // The trace without the ad services' lines, which every start-up writes; those are in ads.
    std::vector<std::string> trace;
    std::vector<std::string> ads;
};

inline bool adServiceLine(const std::string& line) {
    for (const char* service : {"rotation.", "mogo.", "multinet.", "iad.", "admob.", "reach."})
        if (line.rfind(service, 0) == 0) return true;
    return false;
}

struct CommandLine : ::testing::Test {
    fs::path dir;
    std::vector<std::string> environment;  // NAME=VALUE added to the game's own

    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("cli-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs build/mayday with `args` (no shell), standard input from `input`, in `dir`.
    Outcome mayday(std::vector<std::string> args, const std::string& input = "") {
        std::ofstream(dir / "stdin.txt") << input;
        args.insert(args.begin(), MAYDAY_BINARY);
        Outcome r;
        support::Program program;
        program.args = args;
        program.workDir = dir;
        program.input = dir / "stdin.txt";
        program.output = dir / "stdout.txt";
        program.errors = dir / "stderr.txt";
        if (!environment.empty()) {
            program.environment = support::environmentWithout({});
            program.environment->insert(program.environment->end(), environment.begin(),
                                        environment.end());
        }
        r.status = support::run(program);
        r.out = readFile(dir / "stdout.txt");
        r.err = readFile(dir / "stderr.txt");
        for (auto& line : linesOf(readFile(dir / "trace.txt")))
            (adServiceLine(line) ? r.ads : r.trace).push_back(std::move(line));
        return r;
    }
    // A headless run of a fixture script on the fixture art, tracing to trace.txt.
    Outcome script(const std::string& name, std::vector<std::string> extra = {},
                   const std::string& art = assets) {
        std::vector<std::string> args = {
            "--script", fixtures + "/scripts/" + name, "--assets", art, "--config", config,
            "--trace",  (dir / "trace.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return mayday(args);
    }
};

inline bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != s.npos;
}

// The names in backquotes in the first cell of a table row ("| `a`, `b` | ...").
inline std::vector<std::string> quotedInFirstCell(const std::string& line) {
    std::vector<std::string> names;
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (std::size_t a = cell.find('`'); a != cell.npos; a = cell.find('`', a + 1)) {
        std::size_t b = cell.find('`', a + 1);
        names.push_back(cell.substr(a + 1, b - a - 1));
        a = b;
    }
    return names;
}

// The lines from the first one equal to `first` on.
inline std::vector<std::string> from(const std::vector<std::string>& all,
                                     const std::string& first) {
    auto it = std::find(all.begin(), all.end(), first);
    return {it, all.end()};
}

}  // namespace e2e
