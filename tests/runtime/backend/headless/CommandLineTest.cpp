// Runs the game binary on fixture scripts and fixture art, as tools and people drive it.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The tests start the game binary as a child process, wait for it to end and judge it by its exit
// status, standard output, standard error and trace. The CommandLine fixture gives a test its own
// directory; its mayday() spawns the child and gathers an Outcome, and script() adds the usual
// flags for a fixture script and calls mayday(). Lines of the ad services are split off from the
// trace, so a test can compare either part without noise from the other. Expected lines are
// compared as a whole list, or searched for in order with other lines allowed between them. The
// child gets this process's environment through environ.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The two strings below are built from this one when the program starts. Globals in one source
// file are initialized from top to bottom, so this one has to stay first.
const std::string fixtures = MAYDAY_FIXTURES;
const std::string assets = fixtures + "/automation";
const std::string config = fixtures + "/automation/mayday.toml";

// A file that is missing or cannot be opened gives an empty string, not an error. mayday() relies
// on that for runs that write no trace, and tests that read documents or art this way check that
// something was found.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The newline is dropped and a newline at the very end adds no extra line, while blank lines
// inside are kept: "a\n\nb\n" gives "a", "" and "b". Empty text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// What one run of the binary left behind. The two streams are kept as raw text; the trace file is
// cut into lines and divided between the two lists, so the order inside each list is kept but not
// the order between them.
struct Outcome {
    // Stays -1 when the process could not be started, a value no real exit gives, so a failed
    // spawn cannot pass for a status a test expects.
    int status = -1;
    std::string out, err;
    // The trace without the ad services' lines, which every start-up writes; those are in ads.
    std::vector<std::string> trace;
    std::vector<std::string> ads;
};

// rfind with start position 0 can match only at the front of the line, which makes it a prefix
// test: "reach.start" is an ad line, while "hub.result" is not, and a service name later in a line
// does not count.
bool adServiceLine(const std::string& line) {
    for (const char* service : {"rotation.", "mogo.", "multinet.", "iad.", "admob.", "reach."})
        if (line.rfind(service, 0) == 0) return true;
    return false;
}

// Runs inside one test share the directory, so a later run overwrites the earlier one's
// stdout.txt, stderr.txt and stdin.txt. That is harmless because mayday() reads the results into
// the Outcome before it returns.
struct CommandLine : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id together keep apart tests that run at the same time
        // in separate processes.
        dir = fs::path(::testing::TempDir()) /
              ("cli-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // A process id can come round again after a run that died before TearDown, so leftovers
        // are cleared first. Removing a directory that does not exist is not an error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs build/mayday with `args` (no shell), standard input from `input`, in `dir`.
    Outcome mayday(std::vector<std::string> args, const std::string& input = "") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child opens it. Empty input still creates the file, so the open
        // below finds something and the child reads end of file at once instead of waiting on a
        // terminal.
        std::ofstream(dir / "stdin.txt") << input;
        // The program's path goes in before any pointer is taken, since inserting into the vector
        // moves its strings.
        args.insert(args.begin(), MAYDAY_BINARY);
        // These pointers lead into the strings of args, so args must stay unchanged until the
        // spawn is done. The null pointer added after the loop marks the end of the list, as exec
        // requires.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, (dir / "stdin.txt").c_str(), O_RDONLY, 0);
        // Output goes to files and not to pipes, so the child cannot block on a full pipe while
        // this process sits in waitpid. O_TRUNC keeps the output of an earlier run in the same
        // test out of this one.
        posix_spawn_file_actions_addopen(&fa, 1, (dir / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, (dir / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order they were added, so the program itself starts in dir. A
        // relative name in a script, such as "named.png", therefore lands in the test's directory
        // and is removed with it.
        posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
        pid_t pid = 0;
        Outcome r;
        // posix_spawn returns an error number and does not set errno. On failure there is no child
        // to wait for, and status keeps its -1.
        if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
            int st = 0;
            waitpid(pid, &st, 0);
            // A normal exit gives its own code; death by a signal gives 128 plus the signal's
            // number, as shells do, so a segmentation fault (11 on Linux) shows as 139 and is not
            // mistaken for the codes 0, 1 and 2 the tests expect.
            r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        posix_spawn_file_actions_destroy(&fa);
        r.out = slurp(dir / "stdout.txt");
        r.err = slurp(dir / "stderr.txt");
        // The name trace.txt is a convention with the callers: the trace is filled only when the
        // run was told to write there. The file is not deleted between runs, so after a run
        // without that flag the lists can still hold an earlier run's lines and should not be
        // read.
        for (auto& line : lines(slurp(dir / "trace.txt")))
            (adServiceLine(line) ? r.ads : r.trace).push_back(std::move(line));
        return r;
    }
    // A headless run of a fixture script on the fixture art, tracing to trace.txt.
    Outcome script(const std::string& name, std::vector<std::string> extra = {},
                   const std::string& art = assets) {
        // The names are absolute or built from the fixture path because the child does not run in
        // this process's directory. Whatever extra holds comes after these defaults, and standard
        // input is left empty.
        std::vector<std::string> args = {
            "--script", fixtures + "/scripts/" + name, "--assets", art, "--config", config,
            "--trace",  (dir / "trace.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return mayday(args);
    }
};

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != s.npos;
}

TEST_F(CommandLine, HelpListsEveryFlagAndVersionPrintsTheVersion) {
    Outcome r = mayday({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* flag :
         {"--headless", "--script", "--demo", "--device", "--lang", "--date", "--offline", "--seed",
          "--fps", "--console", "--trace", "--screenshot-dir", "--assets", "--config", "--window",
          "--fullscreen", "--help", "--version"})
        EXPECT_TRUE(contains(r.out, flag)) << flag;
    for (const char* device : {"desktop", "android", "iphone", "iphone5", "ipad", "host"})
        EXPECT_TRUE(contains(r.out, device)) << device;
    Outcome v = mayday({"--version"});
    EXPECT_EQ(v.status, 0);
    // The whole output is compared, so --version may print nothing besides this one line.
    EXPECT_EQ(v.out, std::string("mayday ") + MAYDAY_VERSION + "\n");
}

// Status 2 stands for an error in the script, as against status 1 for a start-up error. Line
// numbers in the messages count from 1.
TEST_F(CommandLine, ScriptErrorsExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"unknown_command.txt", "script:3: \"jump 4\": unknown command \"jump\""},
        {"click_missing.txt",
         "script:2: \"click panel.knob\": no object \"panel.knob\": \"panel\" has no child "
         "\"knob\""},
        {"click_hidden.txt", "script:1: \"click hidden.inner\": \"hidden.inner\" is not visible"},
    };
    // The message must be on standard error and must not show up on standard output, where tools
    // would read it as the game's own output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = script(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_FALSE(contains(r.out, "script:")) << "diagnostics belong on standard error";
    }
}

TEST_F(CommandLine, DumpShowsTheTreeAfterTicksAndAClick) {
    Outcome r = script("dump_panel.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // The order is part of the check. The dump goes depth first, so a parent comes before its
    // children and panel.btn.icon comes before panel.lid, the next child of panel.
    EXPECT_EQ(r.trace, (std::vector<std::string>{
                           "dump panel Clip visible=1 frame=1/1 x=100 y=100",
                           "dump panel.btn FixtureButton visible=1 frame=1/1 x=20 y=20",
                           "dump panel.btn.icon Clip visible=1 frame=1/1 x=80 y=10",
                           "dump panel.lid Clip visible=1 frame=1/1 x=0 y=0",
                           "dump spinner Clip visible=1 frame=5/10 x=500 y=50",
                       }));
}

TEST_F(CommandLine, WaitAndTickMoveTheVirtualClockExactly) {
    Outcome r = script("clock.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // 24 frames a second: 1000 ms hold 24 ticks, two more make 26, so the ten-frame
    // spinner stands on frame 27 mod 10.
    EXPECT_EQ(r.trace,
              (std::vector<std::string>{"time 0", "time 1000", "time 1083.33", "time 1083.83",
                                        "dump spinner Clip visible=1 frame=7/10 x=500 y=50"}));
    // At ten frames a second 1000 ms hold 10 ticks and two more make 12, so the spinner stands on
    // frame 13 mod 10, which is 3. The same script thus shows that --fps changes the tick length
    // and not only the speed of drawing.
    Outcome fast = script("clock.txt", {"--fps", "10"});
    EXPECT_EQ(fast.trace.back(), "dump spinner Clip visible=1 frame=3/10 x=500 y=50");
}

TEST_F(CommandLine, ExitRequestEndsTheRunWithStatusZero) {
    Outcome r = script("exit_request.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // The exit request is the only line in the trace, so nothing after it in the script may leave
    // a mark there.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"app.exit"}));
}

TEST_F(CommandLine, ScriptFromStandardInputAndScreenshots) {
    // The dash makes the game read the script from standard input. Screenshots without a name are
    // numbered from 0001 in the screenshot directory, which the test does not create, while a
    // named one is taken relative to the working directory.
    Outcome r = mayday({"--script", "-", "--assets", assets, "--config", config, "--trace",
                        (dir / "trace.txt").string(), "--screenshot-dir", (dir / "shots").string(),
                        "--window", "320x240"},
                       "tick\nscreenshot\nscreenshot\nscreenshot named.png\ntime\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // One tick at 24 frames a second is 1000 / 24 = 41.6667 ms. The three screenshots between the
    // tick and this line did not move the clock.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"time 41.6667"}));
    for (auto p : {dir / "shots" / "mayday-0001.png", dir / "shots" / "mayday-0002.png",
                   dir / "named.png"}) {
        // cairo does not return null for a bad file but a surface in an error state, whose size
        // reads as 0. The status is checked first so that a missing file is reported as such and
        // not as a wrong width.
        cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
        EXPECT_EQ(cairo_image_surface_get_width(s), 320);
        EXPECT_EQ(cairo_image_surface_get_height(s), 240);
        cairo_surface_destroy(s);
    }
    Outcome bad = mayday({"--script", "-", "--assets", assets, "--config", config},
                         "screenshot no/such/dir/x.png\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "script:1:")) << bad.err;
}

TEST_F(CommandLine, DemoRunsTheWalkthroughOfTheAssets) {
    Outcome r = mayday({"--demo", "--assets", assets, "--config", config, "--trace",
                        (dir / "trace.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // An exact count shows that the walkthrough beside the fixture art was run to its end, without
    // repeating its lines here.
    EXPECT_EQ(r.trace.size(), 4u);
    fs::create_directories(dir / "nodemo" / "art");
    // Only the art is copied, so this directory is complete except for walkthrough.txt. That makes
    // the missing walkthrough the one possible cause of the failure below, and it counts as a
    // start-up error with status 1.
    fs::copy(assets + "/art", dir / "nodemo" / "art", fs::copy_options::recursive);
    Outcome missing = mayday({"--demo", "--assets", (dir / "nodemo").string(), "--config", config});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "walkthrough.txt")) << missing.err;
}

TEST_F(CommandLine, StartUpErrorsExitOneNamingTheFlagOrFile) {
    // Neither the table header nor the value is finished, so this file fails to parse. The one in
    // badart parses, but names an SVG that is not there, which tests the step after parsing.
    std::ofstream(dir / "broken.toml") << "[links\nhelplink = ";
    fs::create_directories(dir / "badart" / "art");
    std::ofstream(dir / "badart" / "art" / "manifest.toml")
        << "[symbols]\nGameApplication = { kind = \"clip\", file = \"gone.svg\" }\n";
    const std::string s = fixtures + "/scripts/clock.txt";
    // The second field is a piece of text that must appear on standard error: the flag, the file
    // or, where the wording matters, the message itself.
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several values are just past an edge. 2023-02-30 has the right form but is no day of the
    // calendar, 18446744073709551616 is one more than 64 bits can hold, and 1001 is refused for
    // --fps. Others, like "24fps" and "5.0", begin with a valid number, so a parser that stops at
    // the first odd character would let them through.
    const std::vector<Case> cases = {
        {{"--date", "2023-02-30"}, "--date"},
        {{"--date", "tomorrow"}, "--date"},
        {{"--device", "nokia"}, "--device"},
        {{"--lang", "en US"}, "--lang"},
        {{"--window", "big"}, "--window"},
        {{"--window", "0x100"}, "--window"},
        {{"--fps", "0"}, "--fps"},
        {{"--seed", "many"}, "--seed"},
        {{"--seed", "-1"}, "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "5.0"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--fps", ""}, "--fps"},
        {{"--fps", "nan"}, "--fps"},
        {{"--fps", "24fps"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--script", ""}, "--script: the file name is empty"},
        {{"--date", ""}, "--date: the value is empty"},
        {{"--trace", ""}, "--trace: the value is empty"},
        {{"--assets", ""}, "--assets: the value is empty"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--config", (dir / "missing.toml").string()}, "missing.toml"},
        {{"--config", (dir / "broken.toml").string()}, "broken.toml"},
        {{"--assets", (dir / "nowhere").string()}, "nowhere"},
        {{"--assets", (dir / "badart").string()}, "gone.svg"},
        {{"--trace", (dir / "no" / "dir" / "t.txt").string()}, "t.txt"},
        {{"--console", (dir / "no" / "dir" / "c.txt").string()}, "c.txt"},
        // A file that takes no bytes: the start-up's first line is lost.
        {{"--trace", "/dev/full"},
         "/dev/full: cannot write the trace file (No space left on device) (--trace)"},
        {{"--script", (dir / "nosuch.txt").string()}, "nosuch.txt"},
        {{"--window", "640 x 480"}, "--window"},
    };
    for (const auto& c : cases) {
        // The case's flag replaces the default of the same name.
        std::vector<std::pair<std::string, std::string>> base = {
            {"--script", s}, {"--assets", assets}, {"--config", config}};
        std::vector<std::string> args;
        // A case for --date keeps all three defaults, while a case for --script drops the default
        // script and passes only its own. No flag is given twice, so the result does not depend on
        // which of two values would win.
        for (auto& [flag, value] : base)
            if (flag != c.args[0]) args.insert(args.end(), {flag, value});
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The unknown flag is a case with one element, so the second one may be read only after
        // the size is checked.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        Outcome r = mayday(args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.named)) << r.err;
        EXPECT_TRUE(r.trace.empty());
    }
}

// A console line that cannot be written (a full disk) fails the run at its end, naming the file,
// after the script ran; a script error keeps its own status.
TEST_F(CommandLine, ALostConsoleLineFailsTheRunAtItsEnd) {
    // On Linux /dev/full can be opened but refuses every write with "No space left on device", so
    // the failure comes after start-up, when the first line is written. In the second case the
    // unknown command sets the status to 2, yet the console failure must still be reported.
    const std::pair<std::string, int> cases[] = {
        {"hub log \"x\"\n", 1},
        {"hub log \"x\"\njump\n", 2},
    };
    for (const auto& [text, status] : cases) {
        SCOPED_TRACE(text);
        Outcome r = mayday({"--script", "-", "--console", "/dev/full"}, text);
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_TRUE(contains(
            r.err, "mayday: /dev/full: cannot write the console file (No space left on device)"))
            << r.err;
    }
}

TEST_F(CommandLine, DeviceDateSeedAndNetworkFlagsAreAccepted) {
    for (const char* device : {"desktop", "android", "iphone", "iphone5", "ipad", "host"}) {
        Outcome r = script("clock.txt", {"--device", device, "--lang", "zh-TW", "--date",
                                         "2016-01-01", "--seed", "7", "--offline"});
        EXPECT_EQ(r.status, 0) << device << ": " << r.err;
    }
    // These are the two ends of the accepted range, the counterpart of the start-up test, where -1
    // and the number after the upper end are refused.
    for (const char* seed : {"0", "18446744073709551615"})
        EXPECT_EQ(script("clock.txt", {"--seed", seed}).status, 0) << seed;
    // The frame rate need not be a whole number, and it may be below one frame a second.
    EXPECT_EQ(script("clock.txt", {"--fps", "0.5"}).status, 0);
}

// The root and the preloader are read before the script starts, the rest a file a tick: a
// script that ends first still has the rest read, and a broken file fails the run.
TEST_F(CommandLine, ARunThatEndsBeforeTheArtIsReadStillFailsOnBrokenArt) {
    // The broken file is added to a copy, so the fixture art that other tests use stays intact.
    fs::copy(assets, dir / "late", fs::copy_options::recursive);
    // With a preloader symbol, only it and the root are read up front.
    fs::copy(dir / "late" / "art" / "button.svg", dir / "late" / "art" / "prel.svg");
    // Opened for appending, so the fixture's own symbols are kept. In TOML the new keys fall into
    // whichever table the file ends with, so the fixture manifest has to end inside its table of
    // symbols.
    std::ofstream(dir / "late" / "art" / "manifest.toml", std::ios::app)
        << "preloadercopy = { kind = \"clip\", file = \"prel.svg\" }\n"
        << "Zlast = { kind = \"clip\", file = \"zlast.svg\" }\n";
    // The group is never closed, so the file exists and can be opened but is not well-formed XML.
    // The error must come from reading its content.
    std::ofstream(dir / "late" / "art" / "zlast.svg") << "<svg><g></svg>";
    struct Case {
        const char* script;
        int status;
    };
    // The scripts end in different ways: at once, by an exit request, after 100 ticks, and by an
    // error. In the last case the script's status 2 takes precedence over the 1 for the art, so
    // the loop looks for the art's message only when 1 is expected.
    const Case cases[] = {{"time\n", 1}, {"exit-request\n", 1}, {"tick 100\n", 1}, {"jump\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = mayday({"--script", "-", "--assets", (dir / "late").string(), "--config",
                            config, "--trace", (dir / "trace.txt").string()},
                           c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 1) {
            EXPECT_TRUE(contains(r.err, "mayday: ")) << r.err;
            EXPECT_TRUE(contains(r.err, "zlast.svg")) << r.err;
        }
    }
    // Intact art passes the same check.
    Outcome ok = mayday({"--script", "-", "--assets", assets, "--config", config}, "time\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// The names in backquotes in the first cell of a table row ("| `a`, `b` | ...").
std::vector<std::string> quotedInFirstCell(const std::string& line) {
    std::vector<std::string> names;
    // Skips the leading "| " and stops before the next " |". For "| `a`, `b` | text" the bar is
    // found at 10, so 8 characters are taken and the cell is "`a`, `b`". The line must be at least
    // two characters long; the callers pass only lines that start with "| `".
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (std::size_t a = cell.find('`'); a != cell.npos; a = cell.find('`', a + 1)) {
        // Backquotes are taken in pairs, so the cell must hold an even number of them. With "`a`,
        // `b`" the first pair is at 0 and 2 and gives "a".
        std::size_t b = cell.find('`', a + 1);
        names.push_back(cell.substr(a + 1, b - a - 1));
        // Moving on to the closing quote makes the next search start after it. Otherwise it would
        // be taken for an opening one, and the ", " between two names would become a name.
        a = b;
    }
    return names;
}

// Every path in the documented table of names shows in a dump of the shipped game at some
// screen a script reaches: the preloader, the menu, the prologue and the game screen.
TEST_F(CommandLine, TheDocumentedNamesAreOnTheScreens) {
    std::vector<std::string> documented;
    bool inTable = false;
    for (const auto& line : lines(slurp(MAYDAY_SOURCE_DIR "/docs/automation.md"))) {
        // Each second-level heading switches the flag, on for the wanted section and off for the
        // next one. A "### " heading does not match the prefix and leaves the flag as it is.
        if (line.starts_with("## ")) inTable = line == "## Names that the screens carry";
        if (!inTable || !line.starts_with("| `")) continue;
        for (auto& name : quotedInFirstCell(line)) documented.push_back(std::move(name));
    }
    // Without this a renamed heading or a document that cannot be read would give an empty list,
    // and the loop below would pass without checking anything.
    ASSERT_GE(documented.size(), 10u);
    // No art or configuration is named, so the binary uses its defaults. The dumps are taken one
    // after another as the script moves through the screens, and a name has to be in only one of
    // them.
    Outcome r = mayday({"--script", "-", "--trace", (dir / "trace.txt").string()},
                       "tick\ndump\nwait 3500\ndump\nclick menu.playBtn\nwait 500\ndump\n"
                       "click intro.skipBtn\ntick 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> dumped;
    // Cuts the path out of a dump line: 5 is the length of "dump ", and the path runs to the next
    // space, so "dump panel.btn FixtureButton ..." gives "panel.btn". Other trace lines are cut
    // the same way and give scraps that match no path, but a line shorter than 5 characters would
    // throw.
    for (const auto& line : r.trace) dumped.push_back(line.substr(5, line.find(' ', 5) - 5));
    // Reached only by winning, which no script can do yet: they must at least be in the art.
    const std::string rootArt = slurp(MAYDAY_SOURCE_DIR "/assets/art/root.svg");
    for (const auto& path : documented) {
        SCOPED_TRACE(path);
        if (path == "over" || path == "replayBtn") {
            EXPECT_TRUE(contains(rootArt, "inkscape:label=\"" + path + "\""));
        } else if (path.ends_with("_N")) {
            // A path ending in _N stands for numbered children that may not exist on these
            // screens, so the parent is looked for instead: "a.b.item_N" passes when "a.b" was
            // dumped.
            EXPECT_NE(std::find(dumped.begin(), dumped.end(), path.substr(0, path.rfind('.'))),
                      dumped.end());
        } else {
            EXPECT_NE(std::find(dumped.begin(), dumped.end(), path), dumped.end());
        }
    }
}

TEST_F(CommandLine, HeadlessWithoutAScriptStartsAndEnds) {
    // mayday() waits without a time limit, so this also needs the game to end by itself when there
    // is no script to end it.
    Outcome r = mayday({"--headless", "--assets", assets, "--config", config});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Whatever goes wrong, each line on standard error says who writes it.
TEST_F(CommandLine, EveryDiagnosticLineCarriesThePrefix) {
    // The misspelled key is on the fifth line and starts in the first column, which is the 5:1 in
    // the expected message. An unknown key stops the run, whereas the unknown table in the next
    // file is only reported and the run goes on.
    std::ofstream(dir / "typo.toml") << "[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\n"
                                        "gamename = \"g\"\nhostsight = \"b\"\n";
    std::ofstream(dir / "extra.toml") << "[ads]\nkey = 1\n[links]\nhelplink = \"https://a/w\"\n"
                                         "hostsite = \"a\"\ngamename = \"g\"\n";
    const std::string s = fixtures + "/scripts/clock.txt";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--script", fixtures + "/scripts/unknown_command.txt", "--config", config},
         2,
         "mayday: script:3: "},
        {{"--script", s, "--config", (dir / "typo.toml").string()},
         1,
         "typo.toml:5:1: unknown key links.hostsight"},
        {{"--script", s, "--config", (dir / "extra.toml").string()},
         0,
         "extra.toml:1:2: unknown table [ads] is ignored"},
        {{"--date", "never", "--config", config}, 1, "mayday: --date: "},
    };
    // The third case ends with status 0 and still has to print its warning, so standard error must
    // hold something in every case. An empty stream would otherwise pass the check of the prefix,
    // as there would be no line to test.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--assets", assets, "--headless"});
        SCOPED_TRACE(c.says);
        Outcome r = mayday(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        ASSERT_FALSE(lines(r.err).empty());
        for (const auto& line : lines(r.err)) EXPECT_TRUE(line.starts_with("mayday: ")) << line;
    }
}

}  // namespace

namespace {

// The lines from the first one equal to `first` on.
std::vector<std::string> from(const std::vector<std::string>& all, const std::string& first) {
    // When the line is not found both ends of the range are the same and the result is empty, so a
    // comparison with a filled list fails and does not crash. Start-up lines before the first
    // match are dropped this way, but everything after it must be expected.
    auto it = std::find(all.begin(), all.end(), first);
    return {it, all.end()};
}

// The dump lines of the bar's icons, as "NAME x=X", and the other trace lines whole.
std::vector<std::string> barTrace(const std::vector<std::string>& trace) {
    // The closing dot limits the match to what lies inside the container and leaves out the dump
    // line of the container itself.
    const std::string prefix = "dump game.gui.panel.iconsCont.";
    std::vector<std::string> out;
    for (auto& line : trace) {
        if (!line.starts_with("dump ")) {
            out.push_back(line);
            continue;
        }
        if (!line.starts_with(prefix)) continue;
        // Takes the text between the prefix and the next space. For "dump
        // game.gui.panel.iconsCont.itemIcon_1 ItemIcon ... x=89 y=0" that is "itemIcon_1", and the
        // entry built below is "itemIcon_1 x=89".
        auto name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        // A dot left in the name means a part inside an icon. Those lines are dropped so that one
        // icon gives one entry.
        if (name.find('.') != std::string::npos) continue;
        auto x = line.substr(line.find(" x=") + 1);
        // An entry of another class than ItemIcon gets " ?" at its end, so it cannot equal an
        // expected line and the wrong class shows up in the failure message.
        out.push_back(name + " " + x.substr(0, x.find(' ')) +
                      (line.find(" ItemIcon ") != std::string::npos ? "" : " ?"));
    }
    return out;
}

}  // namespace

TEST_F(CommandLine, AFixtureGameIsPlayedThroughItsHotspotsAndTheBar) {
    Outcome r = script("bar_play.txt", {}, fixtures + "/bar");
    ASSERT_EQ(r.status, 0) << r.err;
    // The list is compared to the end of the output, so nothing else may be logged after the first
    // item. Combining reports the new item first, then takes away both parts, and only then adds
    // the result.
    EXPECT_EQ(from(lines(r.out), "[i] : [Inventory] : Item 'itemRope' added."),
              (std::vector<std::string>{
                  "[i] : [Inventory] : Item 'itemRope' added.",
                  "[i] : [Inventory] : Item 'itemHook' added.",
                  "[i] : [Inventory] : Item 'itemLamp' added.",
                  "[i] : [Inventory] : Item 'itemRopeWHook' combined.",
                  "[i] : [Inventory] : Item 'itemRope' removed.",
                  "[i] : [Inventory] : Item 'itemHook' removed.",
                  "[i] : [Inventory] : Item 'itemRopeWHook' added.",
                  "[i] : [Inventory] : Item 'itemRopeWHook' removed.",
              }));
    // The slots are 89 apart. Three icons stand at 0, 89 and 178; combining two of them leaves 0
    // and 89, and using up the combined one leaves a single icon at 0, so the remaining icons
    // close the gap each time.
    EXPECT_EQ(
        from(barTrace(r.trace), "callback hook"),
        (std::vector<std::string>{
            "callback hook", "callback hatch", "mouse.hide",
            // three slots
            "itemIcon_0 x=0", "itemIcon_1 x=89", "itemIcon_2 x=178",
            // the grate ignores the lamp
            "api.result \"itemLamp\"",
            // rope and hook combined
            "api.result \"itemRopeWHook\"", "itemIcon_0 x=0", "itemIcon_1 x=89",
            // used on the grate
            "callback grate", "api.result \"itemLamp\"", "api.result false", "itemIcon_0 x=0"}));
    EXPECT_TRUE(contains(r.out,
                         "[$] VIEW 'view_02' REGISTERED:\n      store: game.views.view_02\n"
                         "      transits: \n      - back: view_01\n"));
}

namespace {

// One script given on standard input with its flags, and what it must leave behind. The script's
// error text is checked only when wantErr is filled.
struct HubRun {
    std::vector<std::string> flags;
    std::string script;
    int status;
    std::vector<std::string> wantTrace;  // in order, among the run's trace lines
    std::string wantErr;
};

}  // namespace

TEST_F(CommandLine, TheBackKeyAsksBeforeQuittingOnAndroidOnly) {
    // The two buttons are numbered from 0 in the order shown here, so "dialog 0" presses OK and
    // "dialog 1" presses Cancel. The answer comes back as text, hence the quotes in dialog.closed.
    const std::string multi =
        "dialog.multi 0 \"Are you sure to quit game?\" \"\" \"OK\" \"Cancel\"";
    // In the first case the time is 83.3333 because only the two ticks moved the clock, 2 ×
    // 41.6667 ms; keys and dialog answers take no time. The second time command stands after the
    // OK, so it must leave no line.
    const HubRun runs[] = {
        // Cancel leaves the game running and the next Back asks again; OK quits at once.
        {{"--device", "android"},
         "tick 2\nkey back\ndialog 1\ntime\nkey back\ndialog 0\ntime\n",
         0,
         {multi, "dialog.closed 0 \"1\"", "time 83.3333", multi, "dialog.closed 0 \"0\"",
          "app.exit"},
         ""},
        {{"--device", "android", "--lang", "zh-TW"},
         "key back\n",
         0,
         {"dialog.multi 0 \"確認退出遊戲？\" \"\" \"OK\" \"Cancel\""},
         ""},
        // In a window the buttons are clicked.
        {{"--device", "android"},
         "key back\nclick @stage.dialog.b1\nkey back\nclick @stage.dialog.b0\ntime\n",
         0,
         {multi, "dialog.closed 0 \"1\"", multi, "dialog.closed 0 \"0\"", "app.exit"},
         ""},
        // The desktop build never starts the handler: Back opens nothing.
        {{}, "key back\ndialog 0\n", 2, {}, "script:2: \"dialog 0\": no dialog is open"},
        {{"--device", "android"},
         "key back\ndialog 2\n",
         2,
         {multi},
         "script:2: \"dialog 2\": the dialog has no button 2"},
        {{"--device", "ipad", "--lang", "zh-HK"},
         "hub getSysLang\nhub getSysLang false\nhub setToRight\nhub testMode true\nhub "
         "testMode\nhub nosuch\n",
         2,
         {"hub.result \"zh-CN\"", "hub.result \"zh-HK\"", "hub.result 296", "hub.result true"},
         "script:6: \"hub nosuch\": unknown hub operation \"nosuch\""},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        std::vector<std::string> args = {
            "--script", "-",    "--assets", assets,
            "--config", config, "--trace",  (dir / "trace.txt").string()};
        args.insert(args.end(), run.flags.begin(), run.flags.end());
        Outcome r = mayday(args, run.script);
        EXPECT_EQ(r.status, run.status) << r.err;
        auto at = r.trace.begin();
        for (const auto& want : run.wantTrace) {
            // The search goes on from the last match and not from the line after it, so one trace
            // line could satisfy two equal wants in a row; the lists here put other lines between
            // repeats. After a miss the position is at the end, and every later want is reported
            // missing too.
            at = std::find(at, r.trace.end(), want);
            EXPECT_NE(at, r.trace.end()) << "missing or out of order: " << want;
        }
        if (!run.wantErr.empty()) {
            EXPECT_TRUE(contains(r.err, run.wantErr)) << r.err;
        }
        // A quit ends the run: the lines after it did not run.
        if (!run.wantTrace.empty() && run.wantTrace.back() == "app.exit") {
            ASSERT_FALSE(r.trace.empty());
            EXPECT_EQ(r.trace.back(), "app.exit");
        }
    }
}

// The shell's ad calls on the shipped game, per device: the ad services' lines in order, and
// lines that must not occur.
TEST_F(CommandLine, TheStartUpAdsFollowTheDeviceTheDateAndTheNetwork) {
    // These runs use the shipped game and its configuration instead of the fixtures, since the
    // calls depend on the real menu and intro.
    const std::string game = MAYDAY_SOURCE_DIR "/assets";
    const std::string gameConfig = MAYDAY_SOURCE_DIR "/config/mayday.toml";
    const std::string inter = "mogo.ios.interstitial";
    // Both lists hold beginnings of lines, so "rotation.configure" accepts whatever arguments
    // follow it. The lines in inOrder may have others between them; the ones in never must be
    // absent from the whole run.
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::vector<std::string> inOrder;  // prefixes, in this order
        std::vector<std::string> never;    // prefixes
    };
    // The two iPhone cases on consecutive days differ in the interstitial alone: it must not occur
    // on 2015-12-31 and must occur on 2016-01-01. The last case starts offline, so the first
    // status is false, and the banner is created only after the script turns the network on.
    const Case cases[] = {
        {{"--device", "desktop"},
         "wait 6000\nclick menu.playBtn\nwait 500\nclick intro.skipBtn\n",
         {"rotation.configure admob 10", "rotation.interstitial", "rotation.banner 0 7"},
         {"reach.", "mogo.", "rotation.hideBanner"}},
        {{"--device", "android"},
         "wait 6000\nclick menu.playBtn\nwait 500\nclick intro.skipBtn\n",
         {"rotation.configure", "rotation.interstitial", "rotation.banner 0 7",
          "rotation.hideBanner"},
         {"reach.", "mogo."}},
        {{"--device", "iphone", "--date", "2015-12-31"},
         "wait 5000\n",
         {"rotation.configure", "reach.start", "reach.status true", "mogo.ios.create",
          "mogo.ios.setupBanner", "mogo.ios.hidden false", "mogo.ios.origin 0 0",
          "rotation.banner 0 7"},
         {inter}},
        {{"--device", "iphone", "--date", "2016-01-01"},
         "wait 5000\n",
         {"reach.status true", "mogo.ios.hidden false", "mogo.ios.origin 0 0", inter},
         {}},
        {{"--device", "iphone", "--date", "2016-01-01", "--offline"},
         "wait 5000\nnet on\nwait 2500\n",
         {"reach.status false", "reach.status true", "mogo.ios.create", "mogo.ios.hidden false",
          inter},
         {}},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const auto& a : c.args) name += a + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> args{
            "--script", "-",        "--assets", game,
            "--config", gameConfig, "--trace",  (dir / "trace.txt").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = mayday(args, c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        auto at = r.ads.begin();
        for (const auto& want : c.inOrder) {
            at = std::find_if(at, r.ads.end(),
                              [&](const std::string& l) { return l.rfind(want, 0) == 0; });
            // Stops the test at the first miss, as the position is then at the end and each later
            // want would only repeat the failure.
            ASSERT_NE(at, r.ads.end()) << "missing, or out of order: " << want;
        }
        for (const auto& bad : c.never)
            for (const auto& l : r.ads) EXPECT_NE(l.rfind(bad, 0), 0u) << l;
    }
}

namespace {

// The dump lines of the pad's buttons as "NAME visible=V".
std::vector<std::string> padButtons(const std::vector<std::string>& trace) {
    // With the dot at the end the pad's own dump line does not match, only the lines of what lies
    // inside it.
    const std::string prefix = "dump @stage.arrowPad.";
    std::vector<std::string> out;
    for (const auto& line : trace) {
        if (!line.starts_with(prefix)) continue;
        auto name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        auto v = line.find(" visible=");
        // " visible=" has nine characters, so ten take in the one digit after it: "dump
        // @stage.arrowPad.upBtn ... visible=0 frame=1/1" gives "upBtn visible=0". The field must
        // be present, as it is in dump lines, or the substr would throw.
        out.push_back(name + line.substr(v, 10));
    }
    return out;
}

}  // namespace

TEST_F(CommandLine, AScriptPressesAndReleasesTheArrowPadsButtons) {
    // Runs without fixture art or configuration, because the pad is put on the stage by the hub
    // command and not by the game's art.
    auto run = [&](const std::string& device, const std::string& text) {
        return mayday(
            {"--script", "-", "--device", device, "--trace", (dir / "trace.txt").string()}, text);
    };
    // Key-up mode with only left and right: two buttons show, and only they take the pointer.
    Outcome two = run("android",
                      "hub useArrowPad 100 200 1 none none fn:left fn:right\n"
                      "dump @stage.arrowPad\nclick @stage.arrowPad.rightBtn\n"
                      "click @stage.arrowPad.upBtn\n");
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(padButtons(two.trace),
              (std::vector<std::string>{"upBtn visible=0", "downBtn visible=0", "leftBtn visible=1",
                                        "rightBtn visible=1"}));
    EXPECT_TRUE(contains(two.err,
                         "script:4: \"click @stage.arrowPad.upBtn\": "
                         "\"@stage.arrowPad.upBtn\" is not visible"))
        << two.err;
    EXPECT_NE(std::find(two.trace.begin(), two.trace.end(), "callback right"), two.trace.end());

    // A full pad, by touch on Android and by mouse on the desktop: the press calls up, the
    // release records "38" before the key-up function reads it.
    for (const std::string device : {"android", "desktop"}) {
        SCOPED_TRACE(device);
        // The functions are given in the order up, down, left, right and key-up. The key code is
        // asked for before the press and after the release, to show it going from none to "38".
        Outcome full = run(device,
                           "hub useArrowPad 100 200 1 fn:up fn:down fn:left fn:right fn:keyUp\n"
                           "hub vk_currKeycode\ndown @stage.arrowPad.upBtn\n"
                           "up @stage.arrowPad.upBtn\nhub vk_currKeycode\n");
        ASSERT_EQ(full.status, 0) << full.err;
        EXPECT_EQ(from(full.trace, "hub.result none"),
                  (std::vector<std::string>{"hub.result none", "callback up",
                                            "callback keyUp \"38\"", "hub.result \"38\""}));
        EXPECT_TRUE(contains(full.out, "aneg===============moveUp()=========================\n"));
    }

    // Removing a pad that is not there writes nothing anywhere.
    Outcome plain = run("android", "tick\nhub isIOS\n");
    // The two scripts differ only in the two destroy operations, so any line those write would
    // make one of the three comparisons below fail. The exact text of the common lines does not
    // matter here.
    Outcome removed =
        run("android", "tick\nhub destroyArrowPad\nhub destroyUseArrowPad\nhub isIOS\n");
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, plain.out);
    EXPECT_EQ(removed.err, plain.err);
    EXPECT_EQ(removed.trace, plain.trace);
}

TEST_F(CommandLine, GameServicesAnswerThroughTheHubCommand) {
    // The lines every successful sign-in begins with. The cases that need them add their own lines
    // to a copy.
    const std::vector<std::string> gameCenterSetUp = {"initializing GameCenter...",
                                                      "GameCenter Initialized.",
                                                      "Checking os level support...",
                                                      "try auth user.",
                                                      "waiting for auth...",
                                                      "Game Center is ready.",
                                                      "Auth succeeded!"};
    struct Run {
        std::vector<std::string> flags;
        std::string script;
        std::vector<std::string> wantConsole;  // the whole log console, in order
        std::vector<std::string> wantTrace;    // in order, among the run's trace lines
    };
    // An empty list means different things in the two columns: an empty wantConsole asks for a
    // console without any line of its own, and an empty wantTrace asks for a run without any game
    // center call. The lambdas are called on the spot and only build the expected list.
    const Run runs[] = {
        {{"--device", "iphone"},
         "hub initGameCenter \"board.best\"\nwait 1000\n",
         [&] {
             auto c = gameCenterSetUp;
             c.push_back("auth player:Player=G:1000000001,underage?false");
             return c;
         }(),
         {"gamecenter.isSupported true", "gamecenter.create",
          "gamecenter.authenticateLocalPlayer"}},
        // Android: only the lifecycle handler's own line.
        {{"--device", "android"},
         "hub initGameCenter \"board.best\"\nwait 1000\n",
         {"quit game listener added..."},
         {}},
        {{"--device", "iphone"},
         "hub initFlurry \"APPID123\"\n",
         {},
         {"analytics.startSession \"APPID123\"", "analytics.logEvent \"User did something\"",
          "analytics.logEvent \"Screen resolution\" width=\"640\" height=\"960\" dpi=\"326\"",
          "analytics.startTimedEvent \"User playing game\"",
          "analytics.endTimedEvent \"User playing game\"",
          "analytics.logError \"NullPointer\" \"Attempt to use a reference to a null pointer\""}},
        // The badge, placed by the hub command, opens the achievements when clicked.
        {{"--device", "iphone"},
         "hub initGameCenter\nwait 600\nhub getGamecenterBadge 20 20\nclick "
         "@stage.gamecenterMc\n",
         [&] {
             auto c = gameCenterSetUp;
             c.insert(c.end(), {"auth player:Player=G:1000000001,underage?false",
                                "################# Show GameCenter ###################",
                                "showAchievements...", "showing achievements..."});
             return c;
         }(),
         {"hub.result true", "gamecenter.showAchievements"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        std::vector<std::string> args = {"--script",  "-",
                                         "--assets",  assets,
                                         "--config",  config,
                                         "--trace",   (dir / "trace.txt").string(),
                                         "--console", (dir / "console.txt").string()};
        args.insert(args.end(), run.flags.begin(), run.flags.end());
        Outcome r = mayday(args, run.script);
        EXPECT_EQ(r.status, 0) << r.err;
        // The ads started on an iPhone write to the console too; they are another test's.
        std::vector<std::string> console;
        // Only lines of the ads are filtered out, by the two spellings of the service's name and
        // by the network check's prefix. Whatever else the run logs is compared in full.
        for (auto& line : lines(slurp(dir / "console.txt")))
            if (line.find("mogo") == std::string::npos && line.find("MoGo") == std::string::npos &&
                !line.starts_with("internet_available"))
                console.push_back(line);
        // Every run in this loop writes the same console.txt, so the comparison also needs the
        // game to start that file afresh and not append to it.
        EXPECT_EQ(console, run.wantConsole);
        auto at = r.trace.begin();
        for (const auto& want : run.wantTrace) {
            at = std::find(at, r.trace.end(), want);
            EXPECT_NE(at, r.trace.end()) << "missing or out of order: " << want;
        }
        if (run.wantTrace.empty()) {
            EXPECT_EQ(
                std::count_if(r.trace.begin(), r.trace.end(),
                              [](const std::string& l) { return l.starts_with("gamecenter."); }),
                0);
        }
    }
}

TEST_F(CommandLine, TheGameCenterSignInFailsWhenTheSettingSaysSo) {
    // The setting is added behind a copy of the usual configuration as a table of its own. TOML
    // allows a table to be defined only once, so the fixture configuration must not have one
    // called gameservices.
    std::ofstream(dir / "fails.toml") << slurp(config) << "\n[gameservices]\nsignin_fails = true\n";
    Outcome r =
        mayday({"--script", "-", "--assets", assets, "--config", (dir / "fails.toml").string(),
                "--console", (dir / "console.txt").string(), "--device", "iphone"},
               "hub initGameCenter\nwait 1000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    auto console = lines(slurp(dir / "console.txt"));
    ASSERT_FALSE(console.empty());
    // The steps before the answer are not of interest here; the failure must be the last thing
    // logged. A refused sign-in is a normal answer of the service, so the run itself still ends
    // with status 0.
    EXPECT_EQ(console.back(), "Auth failed:The player could not be signed in.");

    // A quoted "no" is a text and not a boolean. It is refused while the configuration is read, so
    // the status is 1 and the empty script plays no part.
    std::ofstream(dir / "bad.toml") << slurp(config) << "\n[gameservices]\nsignin_fails = \"no\"\n";
    r = mayday({"--script", "-", "--assets", assets, "--config", (dir / "bad.toml").string()}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "key gameservices.signin_fails must be true or false")) << r.err;
}

// The simulated services' forms, as a game author's script sees them: on the stage under their
// names while they wait, in the dump, and answered by clicking their buttons.
TEST_F(CommandLine, AScriptAnswersTheServicesFormsByTheirButtons) {
    // The sign-in form is dumped before the 600 ms pass, because it is on the stage only while the
    // answer is pending. The score is reported after the sign-in and given 200 ms to arrive. The
    // notification is due within the hour of 3600000 ms, which passes on the game's own clock.
    Outcome r = mayday({"--script", "-", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                        MAYDAY_SOURCE_DIR "/config/mayday.toml", "--device", "iphone", "--trace",
                        (dir / "trace.txt").string(), "--console", (dir / "console.txt").string()},
                       "wait 3500\n"
                       "hub initGameCenter \"board.best\"\n"
                       "dump @stage.gcSignIn\n"
                       "wait 600\n"
                       "hub reportScore 120\n"
                       "wait 200\n"
                       "hub showLeaderboard\n"
                       "dump @stage.gcLeaderboard\n"
                       "click @stage.gcLeaderboard.doneBtn\n"
                       "hub initRateApp \"game\"\n"
                       "hub rateApp\n"
                       "click @stage.ratingPrompt.declineBtn\n"
                       "hub sendLocalNotification \"Come back\"\n"
                       "wait 3600000\n"
                       "dump @stage.notification\n"
                       "click @stage.notification\n"
                       "click @stage.notification\n");
    // The last click finds the banner gone.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "script:17: \"click @stage.notification\"")) << r.err;
    // Accepts the path alone or followed by a space. Without the space "@stage.gcSignIn" would
    // also be found in the line of "@stage.gcSignIn.cancelBtn", and the form's own line would not
    // be tested.
    auto dumped = [&](const std::string& path) {
        return std::find(r.trace.begin(), r.trace.end(), "dump " + path) != r.trace.end() ||
               std::any_of(r.trace.begin(), r.trace.end(), [&](const std::string& l) {
                   return l.starts_with("dump " + path + " ");
               });
    };
    for (const std::string path :
         {"@stage.gcSignIn", "@stage.gcSignIn.cancelBtn", "@stage.gcLeaderboard.row0.value",
          "@stage.gcLeaderboard.doneBtn", "@stage.notification.title"})
        EXPECT_TRUE(dumped(path)) << path;
    EXPECT_NE(std::find(r.trace.begin(), r.trace.end(), "notify.dismiss 1234"), r.trace.end());
    const auto console = lines(slurp(dir / "console.txt"));
    auto at = console.begin();
    // Each step must be logged after the one before it, which ties the outcome to the order of the
    // script: sign-in, score, leaderboard closed, prompt shown, prompt declined.
    for (const std::string want :
         {"Auth succeeded!", "score report success:120/board.best", "gamecenter view closed.",
          "ratingDialogDisplayed", "ratingDeclineSelected"}) {
        at = std::find(at, console.end(), want);
        EXPECT_NE(at, console.end()) << "missing or out of order: " << want;
    }
}

// The shipped game's whole round on each device: every entry to the menu asks for a banner,
// the one after Replay included, and each Skip hides it only on Android.
TEST_F(CommandLine, ReplayAsksForASecondMenuBanner) {
    const std::string banner = "rotation.banner 0 7", hide = "rotation.hideBanner";
    // The lists are complete, so one banner too many fails as well. On the desktop the demo gives
    // two requests and nothing between them; on Android a hide must follow each request before the
    // next one.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"desktop", {banner, banner}},
        {"android", {banner, hide, banner, hide}},
    };
    for (const auto& [device, want] : cases) {
        SCOPED_TRACE(device);
        Outcome r = mayday({"--demo", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                            MAYDAY_SOURCE_DIR "/config/mayday.toml", "--device", device, "--trace",
                            (dir / "trace.txt").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> shown;
        // Whole lines are compared, so a request with other arguments is not counted, and the
        // rotation's set-up lines drop out.
        for (const auto& l : r.ads)
            if (l == banner || l == hide) shown.push_back(l);
        EXPECT_EQ(shown, want);
    }
}

// An intro left to run to its end plays on into the game screen without the ad step of Skip,
// so the menu's banner stays up on every device.
TEST_F(CommandLine, AnIntroPlayedToItsEndLeavesTheBannerUp) {
    for (const std::string device : {"desktop", "android"}) {
        SCOPED_TRACE(device);
        // The first wait brings up the menu and its banner; the last one is long enough for the
        // intro to end without a click.
        Outcome r = mayday({"--script", "-", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                            MAYDAY_SOURCE_DIR "/config/mayday.toml", "--device", device, "--trace",
                            (dir / "trace.txt").string()},
                           "wait 6000\nclick menu.playBtn\nwait 60000\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // The game screen was reached: it starts the music.
        EXPECT_NE(std::find(r.trace.begin(), r.trace.end(), "sound.play GameMusic"), r.trace.end());
        // Both counts are needed: one request shows that the menu asked for its banner, and no
        // hide shows that nothing took it down afterwards.
        EXPECT_EQ(std::count(r.ads.begin(), r.ads.end(), "rotation.banner 0 7"), 1);
        EXPECT_EQ(std::count(r.ads.begin(), r.ads.end(), "rotation.hideBanner"), 0);
    }
}

// The ad operations as scripts reach them, per device: the ad services' lines they write, the
// date gate's refusal as hub.error, and the read-only fields.
TEST_F(CommandLine, TheHubsAdOperationsAnswerScriptsPerDevice) {
    const std::string script =
        "hub pellam_showBanner 7\n"
        "hub hideAd\n"
        "hub restoreAd\n"
        "hub show_ad_at 2016 13 1\n"
        "hub show_ad_at 2013\n"
        "hub show_ad_at 2016 1 0\n"
        "hub show_ad_at 2016 1 1\n"
        "hub MoGo_iOS_banner_initlized\n"
        "hub MoGo_Android_banner_initlized\n";
    // Nine commands give five answers. The first three write ad lines at most, and the valid date
    // 2016 1 1 writes nothing here. Month 13, the year 2013 and day 0 are refused in that order,
    // and the two fields read false. The list is the same for every device.
    const std::vector<std::string> answers = {
        "hub.error \"月份哪能小于1或者大于12？耍我呢？(#‵′)凸\"",
        "hub.error \"现在已经是2014年了 (#‵′)凸\"",
        "hub.error \"日期哪能小于1或者大于31？(#‵′)凸\"",
        "hub.result false",
        "hub.result false",
    };
    struct Case {
        std::string device;
        std::vector<std::string> ads;  // the script's ad lines after the start-up ones
    };
    // The banner line comes from the first command. The three cases differ in what hideAd and
    // restoreAd add to it, and only Android adds a line.
    const Case cases[] = {
        // The desktop build neither hides nor restores.
        {"desktop", {"rotation.banner 0 7"}},
        // On Android the rotation is the active back-end: hidden, and never restored.
        {"android", {"rotation.banner 0 7", "rotation.hideBanner"}},
        // On iOS AdsMogo is active but has no banner yet before the network's first report.
        {"iphone", {"rotation.banner 0 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Outcome r = mayday({"--script", "-", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                            MAYDAY_SOURCE_DIR "/config/mayday.toml", "--device", c.device,
                            "--trace", (dir / "trace.txt").string()},
                           script);
        // A refused date is an answer and not a script error, so the script must run on to its end
        // with status 0.
        ASSERT_EQ(r.status, 0) << r.err;
        // The start-up writes the rotation's set-up and, on iOS, the first check.
        std::vector<std::string> ads;
        for (const auto& l : r.ads)
            if (l.rfind("rotation.configure", 0) != 0 && l != "rotation.interstitial" &&
                l.rfind("reach.start", 0) != 0)
                ads.push_back(l);
        EXPECT_EQ(ads, c.ads);
        std::vector<std::string> hubLines;
        for (const auto& l : r.trace)
            if (l.rfind("hub.", 0) == 0) hubLines.push_back(l);
        EXPECT_EQ(hubLines, answers);
    }
}

// Wrong arguments to a hub operation stop the script, naming its line; a number the hub
// turns into an int is refused outside an int's range instead of converted.
TEST_F(CommandLine, AHubOperationRefusesWrongArguments) {
    // The pairs go through the kinds of refusal: a missing argument, a sign or fraction where a
    // whole number is needed, a wrong type, too many arguments, and writing to a read-only field.
    // The rest lie outside an int, such as 3000000000, which is above 2147483647. Converting a
    // floating-point number like 1e300 to int would be undefined behavior in C++, so it has to be
    // refused before that.
    const std::pair<std::string, std::string> cases[] = {
        {"hub pellam_showBanner", "argument 1 must be a number"},
        {"hub pellam_showBanner -1", "argument 1 must be a whole number"},
        {"hub pellam_showBanner 7 1.5", "argument 2 must be a whole number"},
        {"hub show_ad_at 2016.5", "argument 1 must be a whole number"},
        {"hub AutoToggleBanner 0", "argument 1 must be a whole number of at least 1"},
        {"hub restoreAd 1", "argument 1 must be true or false"},
        {"hub MoGo_iOS", "argument 1 must be a text"},
        {"hub hideAd true", "takes at most 0 arguments"},
        {"hub MoGo_iOS_banner_initlized true", "cannot be written"},
        {"hub createLogUI 1e300", "argument 1 must be a number from -2147483648 to 2147483647"},
        {"hub notificationSelect 1e300", "argument 1 must be a number from -2147483648"},
        {"hub notificationSelect -3e9", "argument 1 must be a number from -2147483648"},
        {"hub show_ad_at 3000000000",
         "argument 1 must be a whole number from -2147483648 to 2147483647"},
        {"hub MoGo_Android \"x\" false 3000000000",
         "argument 3 must be a whole number from 0 to 2147483647"},
        {"hub MoGo_iOS \"x\" false 1e300", "argument 3 must be a number from -2147483648"},
        {"hub showAd false 1 -1e300", "argument 3 must be a number from -2147483648"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        Outcome r = mayday({"--script", "-", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                            MAYDAY_SOURCE_DIR "/config/mayday.toml"},
                           "tick\n" + line + "\n");
        EXPECT_NE(r.status, 0);
        // The tick in front makes the operation the second line, so the number in the message is
        // shown to follow the script and not to be fixed at 1.
        EXPECT_TRUE(contains(r.err, "script:2:")) << r.err;
        EXPECT_TRUE(contains(r.err, message)) << r.err;
    }
}

// Every ad operation and field the automation notes list is one the hub command knows.
TEST_F(CommandLine, TheDocumentedAdOperationsAreRegistered) {
    std::vector<std::string> documented;
    bool inTable = false;
    for (const auto& line : lines(slurp(MAYDAY_SOURCE_DIR "/docs/automation.md"))) {
        // The header row opens the table and the first line that does not start with a bar closes
        // it, so several tables with this header are all read. The row of dashes below the header
        // keeps the flag on but is skipped, as it does not start with "| `".
        if (line.starts_with("| operation or field |"))
            inTable = true;
        else if (!line.starts_with("|"))
            inTable = false;
        if (!inTable || !line.starts_with("| `")) continue;
        for (auto& name : quotedInFirstCell(line)) documented.push_back(std::move(name));
    }
    // Guards against a changed header or an unreadable document, which would leave too few names
    // and make the loop below prove little or nothing.
    ASSERT_GE(documented.size(), 25u);
    for (const auto& name : documented) {
        SCOPED_TRACE(name);
        // Too many arguments for any of them: a known operation refuses them, naming itself.
        Outcome r = mayday({"--script", "-"}, "hub " + name + " 1 2 3 4 5 6 7 8 9\n");
        EXPECT_NE(r.status, 0);
        // The colon and space after the name are the form of a refusal by a known operation. An
        // unknown one is reported in other words, which the next check rules out.
        EXPECT_TRUE(contains(r.err, "hub " + name + ": ")) << r.err;
        EXPECT_FALSE(contains(r.err, "unknown hub operation")) << r.err;
    }
}
