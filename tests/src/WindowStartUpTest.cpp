// Starting the game for a window, with displays that are not there and folders that cannot be
// written: the binary is run as people run it, with an environment of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Program.h"

namespace fs = std::filesystem;

namespace {

const std::string fixtures = MAYDAY_FIXTURES;

struct Outcome {
    int status = -1;  // -2: still running when the test gave up on it
    std::string err;
};

struct WindowStartUp : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("window-start-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs build/mayday on the fixture art with this process's environment, less the display
    // and driver variables, plus `env` (an empty value sets the variable empty).
    Outcome mayday(std::vector<std::string> args, const std::map<std::string, std::string>& env) {
        std::vector<std::string> vars = support::environmentWithout(
            {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"});
        // The sanitizer build's leak checker lists its suppressions on standard error.
        for (auto& v : vars)
            if (v.starts_with("LSAN_OPTIONS=")) v += ":print_suppressions=0";
        vars.push_back("SDL_AUDIODRIVER=dummy");
        for (auto& [name, value] : env) vars.push_back(name + "=" + value);
        args.insert(args.begin(), {MAYDAY_BINARY, "--assets", fixtures + "/automation", "--config",
                                   fixtures + "/automation/mayday.toml"});
        Outcome r;
        // A game that runs on where it should have stopped is ended, not waited for.
        support::Program program;
        program.args = args;
        program.workDir = dir;
        program.errors = dir / "stderr.txt";
        program.environment = vars;
        program.giveUpAfter = 30;
        r.status = support::run(program);
        r.err = support::readFile(dir / "stderr.txt");
        return r;
    }
};

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != s.npos;
}

// Every diagnostic line is the game's own, none from a library it tried.
bool allPrefixed(const std::string& err) {
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("mayday: ", 0) != 0) return false;
    return !err.empty();
}

// Without --headless the game needs a display it can show on; SDL's off-screen stand-in is no
// window.
TEST_F(WindowStartUp, NoReachableDisplayIsAStartUpError) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string named;
    };
    // A display number no X server on this machine uses (xvfb-run, in this suite too, takes
    // numbers from 99 up).
    int free = 250;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free)) ||
           fs::exists("/tmp/.X" + std::to_string(free) + "-lock"))
        ++free;
    const std::string unused = ":" + std::to_string(free);
    const std::vector<Case> cases = {
        {{{"DISPLAY", unused}, {"WAYLAND_DISPLAY", ""}}, "DISPLAY=\"" + unused + "\""},
        {{{"DISPLAY", "garbage"}}, "DISPLAY=\"garbage\""},
        {{}, "DISPLAY unset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        Outcome r = mayday({}, c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(allPrefixed(r.err)) << r.err;
        EXPECT_TRUE(contains(r.err, "mayday: no display to open a window on (")) << r.err;
        EXPECT_TRUE(contains(r.err, c.named)) << r.err;
        EXPECT_TRUE(contains(r.err, "--headless")) << r.err;
    }
    // A driver the user names is the one tried, and its failure is named.
    Outcome r = mayday({}, {{"SDL_VIDEODRIVER", "nosuchdriver"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(allPrefixed(r.err)) << r.err;
    EXPECT_TRUE(contains(r.err, "mayday: cannot open a window with SDL_VIDEODRIVER=nosuchdriver"))
        << r.err;
}

// A script asked to play in a window still runs to its end without one (and says so).
// A bad option value is what the player hears about, not the missing display behind it.
TEST_F(WindowStartUp, BadOptionValuesAreNamedBeforeTheDisplayIsLookedFor) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seed", "-1"}, "mayday: --seed: -1 is not a whole number"},
        {{"--fps", "0"}, "mayday: --fps: 0 is not a frame rate"},
        {{"--date", "2023-02-30"}, "mayday: --date: 2023-02-30 is not a date"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        Outcome r = mayday(args, {{"DISPLAY", "garbage"}});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, message)) << r.err;
        EXPECT_FALSE(contains(r.err, "no display")) << r.err;
    }
}

TEST_F(WindowStartUp, ScriptWithoutADisplayRunsHeadless) {
    std::ofstream(dir / "script.txt") << "tick 2\n";
    Outcome r = mayday({"--script", (dir / "script.txt").string(), "--window", "800x600"},
                       {{"DISPLAY", "garbage"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "mayday: no display to open a window on")) << r.err;
    EXPECT_TRUE(contains(r.err, "mayday: no window; running the script headless")) << r.err;
}

TEST_F(WindowStartUp, UnwritableScreenshotFolderIsAStartUpError) {
    std::ofstream(dir / "a-file") << "x";
    const std::vector<std::string> folders = {"/proc", (dir / "a-file").string(),
                                              (dir / "a-file" / "below").string()};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        Outcome r = mayday({"--headless", "--screenshot-dir", folder}, {});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("mayday: " + folder + ": cannot write screenshots there (", 0), 0u)
            << r.err;
        EXPECT_TRUE(contains(r.err, "(--screenshot-dir)")) << r.err;
    }
    // A missing one is made, and nothing is left behind in it.
    Outcome r = mayday({"--headless", "--screenshot-dir", (dir / "new" / "shots").string()}, {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(dir / "new" / "shots"));
    EXPECT_TRUE(fs::is_empty(dir / "new" / "shots"));
}

}  // namespace
