/*
 * Runs the scripts/includes tool on small made-up source trees and checks its exit status and the
 * text it prints. Each fixture test writes its tree under a temporary root, runs the tool with
 * --root pointing there, and looks for folder cycles or listed includes in the output. The last
 * test runs it on the real sources instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;  // standard output and errors, as they were written
};

// A source tree of its own: each file with its text.
class IncludesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees;
        // remains under the same name are cleared first.
        root_ = fs::path(::testing::TempDir()) / ("includes-" + std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) {
            fs::create_directories((root_ / name).parent_path());
            std::ofstream(root_ / name) << text;
        }
    }

    Outcome includes(std::vector<std::string> args) {
        // Kept beside the root and not in it, so that the output file is no part of the tree being
        // read.
        const auto out =
            fs::path(::testing::TempDir()) / ("includes-" + std::to_string(getpid()) + ".txt");
        // Put in front, so the caller's arguments follow the root: {"--list", "runtime"} runs as
        // includes --root DIR --list runtime.
        args.insert(args.begin(), {std::string(MAYDAY_SOURCE_DIR) + "/scripts/includes", "--root",
                                   root_.string()});
        support::Program program;
        program.args = args;
        program.output = out;
        program.errors = out;
        Outcome r;
        r.status = support::run(program);
        r.out = support::readFile(out);
        fs::remove(out);
        return r;
    }

    fs::path root_;
};

// Includes resolve beside the file first, then under runtime/ and src/; a folder's cycle is
// found through a third folder and through a top level, and only within the trees asked for.
TEST_F(IncludesTest, NamesEachCycleBetweenFoldersOfATree) {
    write({
        {"runtime/a/A.h", "#include \"b/B.h\"\n"},
        {"runtime/b/B.h", ""},
        {"runtime/b/B.cpp", "#include \"c/C.h\"\n#include <a/A.h>\n"},
        {"runtime/c/C.h", "#include \"Own.h\"\n#include \"a/A.h\"\n"},
        {"runtime/c/Own.h", "#include \"Top.h\"\n"},
        {"runtime/Top.h", "#include \"d/D.h\"\n"},
        {"runtime/d/D.h", ""},
        {"src/x/X.cpp", "#include \"Top.h\"\n#include \"y/Y.h\"\n"},
        {"src/y/Y.h", "  #  include \"Main.h\"\n"},
        {"src/Main.h", "#include \"x/X.h\"\n#include \"a/A.h\"\n"},
        {"src/x/X.h", ""},
    });
    const auto both = includes({});
    EXPECT_EQ(both.status, 1) << both.out;
    EXPECT_NE(
        both.out.find("cycle in runtime/: runtime/a -> runtime/b -> runtime/c -> runtime/a\n"),
        std::string::npos)
        << both.out;
    EXPECT_NE(both.out.find("cycle in src/: src -> src/x -> src/y -> src\n"), std::string::npos)
        << both.out;
    // The top level includes runtime/d, but nothing leads back from there, so it belongs to no
    // cycle.
    EXPECT_EQ(both.out.find("runtime/d"), std::string::npos) << both.out;

    const auto list = includes({"--list", "runtime"});
    EXPECT_EQ(list.status, 1);
    // runtime/b lists only runtime/c, as its <a/A.h> in angle brackets does not count. runtime/c
    // gains the top level through Own.h, and runtime/d is listed though it includes nothing.
    for (const char* line : {"runtime: runtime/d\n", "runtime/c: runtime runtime/a\n",
                             "runtime/b: runtime/c\n", "runtime/d:\n"})
        EXPECT_NE(list.out.find(line), std::string::npos) << line << list.out;
    EXPECT_EQ(list.out.find("src/"), std::string::npos) << list.out;
}

// With --files each line is an include from one folder to another. <string> and the unresolved
// Missing.h give no line, nor does Clip.cpp including the header beside it.
TEST_F(IncludesTest, AFolderGraphWithoutCyclesPasses) {
    write({
        {"runtime/log/Log.h", "#include <string>\n#include \"Missing.h\"\n"},
        {"runtime/display/Clip.cpp", "#include \"log/Log.h\"\n#include \"display/Clip.h\"\n"},
        {"runtime/display/Clip.h", "#include \"log/Log.h\"\n"},
        {"src/game/Game.cpp", "#include \"display/Clip.h\"\n"},
    });
    const auto r = includes({"--files"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(support::linesOf(r.out),
              (std::vector<std::string>{"runtime/display/Clip.cpp -> runtime/log/Log.h",
                                        "runtime/display/Clip.h -> runtime/log/Log.h",
                                        "src/game/Game.cpp -> runtime/display/Clip.h"}));
}

// The shipped runtime has no cycle: what scripts/test checks before it builds.
TEST(Includes, TheRuntimeHasNoCycle) {
    // No output is set, so what the tool prints goes to /dev/null and a failure here shows only
    // the status.
    support::Program program;
    program.args = {std::string(MAYDAY_SOURCE_DIR) + "/scripts/includes", "runtime"};
    EXPECT_EQ(support::run(program), 0);
}

}  // namespace
