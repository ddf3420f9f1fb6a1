#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/Files.h"
#include "support/Program.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out;  // standard output and errors, as they were written
};

// `environment` none: this process's.
Outcome artcheck(const std::vector<std::string>& files,
                 std::optional<std::vector<std::string>> environment = std::nullopt) {
    const auto out = std::filesystem::path(::testing::TempDir()) /
                     ("artcheck-" + std::to_string(getpid()) + ".txt");
    std::vector<std::string> args = {MAYDAY_ARTCHECK};
    args.insert(args.end(), files.begin(), files.end());
    Outcome r;
    support::Program program;
    program.args = args;
    program.output = out;
    program.errors = out;
    program.environment = std::move(environment);
    r.status = support::run(program);
    r.out = support::readFile(out);
    std::filesystem::remove(out);
    return r;
}

const std::string kFixtures = MAYDAY_FIXTURES;

// The tool says per file whether the split drawing looks as the whole, with the named
// children; any file that differs or does not load makes the exit status 1.
TEST(ArtCheck, SaysPerFileWhetherTheSplitDrawingLooksTheSame) {
    struct Case {
        std::vector<std::string> files;
        int status;
        std::vector<std::string> said;
        std::vector<std::string> unsaid = {};
    };
    const Case cases[] = {
        {{kFixtures + "/art-fidelity/skew.svg"},
         0,
         {"skew.svg: same (1x ", "named: plate plate.knob lean"}},
        // A rotated named child at rest is drawn under its exact matrix, as the whole file.
        {{kFixtures + "/art-fidelity/twins.svg", kFixtures + "/art/quirks.svg"},
         0,
         {"twins.svg: same", "used twice", "quirks.svg: same", "named: turned"}},
        // The first frame's keys move and fade the child, so the game does not show the file.
        {{kFixtures + "/art/quirks.svg", kFixtures + "/artcheck/keyed.svg"},
         1,
         {"quirks.svg: same", "keyed.svg: DIFFERS", "named: card"}},
        {{kFixtures + "/art/door.svg"},
         0,
         {"door.svg: same", "named: leaf leaf.handle caption knob"}},
        {{kFixtures + "/no-such-file.svg"}, 1, {"no-such-file.svg: does not load"}},
        // An 8 x 8 icon the game does not show moves the page's figures by little; its own
        // region says it differs, and which child it is (not the panel under it).
        {{kFixtures + "/art-fidelity/7-small-icon-lost.svg"},
         1,
         {"7-small-icon-lost.svg: DIFFERS (1x 41.3 dB 0.02%", "children that differ: icon (1x "},
         {"panel ("}},
        // A page more than 4096 pixels a side at 2x is drawn at full scale, not stretched.
        {{kFixtures + "/art-fidelity/6-large-page-2x.svg"}, 0, {"6-large-page-2x.svg: same"}},
    };
    for (auto& c : cases) {
        Outcome r = artcheck(c.files);
        EXPECT_EQ(r.status, c.status) << c.files.front() << "\n" << r.out;
        for (auto& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
        for (auto& s : c.unsaid) EXPECT_EQ(r.out.find(s), std::string::npos) << s << "\n" << r.out;
    }
}

// The folder made for a file checked alone goes however the check ends, and the text librsvg
// would abort on is refused before it is drawn.
TEST(ArtCheck, LeavesNoTemporaryFolder) {
    namespace fs = std::filesystem;
    fs::path tmp =
        fs::temp_directory_path() / ("mayday-artcheck-test-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    auto env = support::environmentWithout({"TMPDIR"});
    env.push_back("TMPDIR=" + tmp.string());
    struct Case {
        std::string file;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {kFixtures + "/art-errors/hugetext.svg", 1, "font-size 2e6"},
        {kFixtures + "/art-fidelity/skew.svg", 0, "skew.svg: same"},
    };
    for (auto& c : cases) {
        Outcome r = artcheck({c.file}, env);
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.said << "\n" << r.out;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.file;
    }
    fs::remove_all(tmp);
}

}  // namespace
