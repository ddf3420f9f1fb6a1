#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome artcheck(const std::string& args, const std::string& env = "") {
    Outcome r;
    std::string cmd = env + std::string(MAYDAY_ARTCHECK) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kFixtures = MAYDAY_FIXTURES;

// The tool says per file whether the split drawing looks as the whole, with the named
// children; any file that differs or does not load makes the exit status 1.
TEST(ArtCheck, SaysPerFileWhetherTheSplitDrawingLooksTheSame) {
    struct Case {
        std::string files;
        int status;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {kFixtures + "/art-fidelity/skew.svg",
         0,
         {"skew.svg: same (1x ", "named: plate plate.knob lean"}},
        // A rotated named child at rest is drawn under its exact matrix, as the whole file.
        {kFixtures + "/art-fidelity/twins.svg " + kFixtures + "/art/quirks.svg",
         0,
         {"twins.svg: same", "used twice", "quirks.svg: same", "named: turned"}},
        // The first frame's keys move and fade the child, so the game does not show the file.
        {kFixtures + "/art/quirks.svg " + kFixtures + "/artcheck/keyed.svg",
         1,
         {"quirks.svg: same", "keyed.svg: DIFFERS", "named: card"}},
        {kFixtures + "/art/door.svg",
         0,
         {"door.svg: same", "named: leaf leaf.handle caption knob"}},
        {kFixtures + "/no-such-file.svg", 1, {"no-such-file.svg: does not load"}},
    };
    for (auto& c : cases) {
        Outcome r = artcheck(c.files);
        EXPECT_EQ(r.status, c.status) << c.files << "\n" << r.out;
        for (auto& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
    }
}

// The folder made for a file checked alone goes however the check ends, and the text librsvg
// would abort on is refused before it is drawn.
TEST(ArtCheck, LeavesNoTemporaryFolder) {
    namespace fs = std::filesystem;
    fs::path tmp =
        fs::temp_directory_path() / ("mayday-artcheck-test-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    const std::string env = "TMPDIR=" + tmp.string() + " ";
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
        Outcome r = artcheck(c.file, env);
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.said << "\n" << r.out;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.file;
    }
    fs::remove_all(tmp);
}

}  // namespace
