// The game binary's command line end to end: flags, scripts, dumps, screenshots and what it says
// when something is wrong.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "e2e/GameRun.h"

namespace {

using namespace e2e;

// Flags and device names are only searched for in the help text, while the version line must match
// to the last character, newline included.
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
    EXPECT_EQ(v.out, std::string("mayday ") + MAYDAY_VERSION + "\n");
}

// Status 2 stands for a script that failed; the start-up errors tested further down exit with 1.
TEST_F(CommandLine, ScriptErrorsExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The message for click_missing.txt gives the whole path asked for and then the place where
    // the search stopped: panel was found, knob was not.
    const Case cases[] = {
        {"unknown_command.txt", "script:3: \"jump 4\": unknown command \"jump\""},
        {"click_missing.txt",
         "script:2: \"click panel.knob\": no object \"panel.knob\": \"panel\" has no child "
         "\"knob\""},
        {"click_hidden.txt", "script:1: \"click hidden.inner\": \"hidden.inner\" is not visible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = script(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        // Searching standard output as well makes a message printed on both streams fail.
        EXPECT_FALSE(contains(r.out, "script:")) << "diagnostics belong on standard error";
    }
}

// The whole trace is compared, so the order counts too: a parent comes before its children, and
// all of panel's subtree before spinner.
TEST_F(CommandLine, DumpShowsTheTreeAfterTicksAndAClick) {
    Outcome r = script("dump_panel.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.trace, (std::vector<std::string>{
                           "dump panel Clip visible=1 frame=1/1 x=100 y=100",
                           "dump panel.btn FixtureButton visible=1 frame=1/1 x=20 y=20",
                           "dump panel.btn.icon Clip visible=1 frame=1/1 x=80 y=10",
                           "dump panel.lid Clip visible=1 frame=1/1 x=0 y=0",
                           "dump spinner Clip visible=1 frame=5/10 x=500 y=50",
                       }));
}

// The expected times follow from the frame rate: two ticks after 1000 ms add 2 * 41.6667 and give
// 1083.33. The last half millisecond moves the clock but holds no tick, so the spinner stays where
// the 26th tick left it.
TEST_F(CommandLine, WaitAndTickMoveTheVirtualClockExactly) {
    Outcome r = script("clock.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // 24 frames a second: 1000 ms hold 24 ticks, two more make 26, so the ten-frame
    // spinner stands on frame 27 mod 10.
    EXPECT_EQ(r.trace,
              (std::vector<std::string>{"time 0", "time 1000", "time 1083.33", "time 1083.83",
                                        "dump spinner Clip visible=1 frame=7/10 x=500 y=50"}));
    // At 10 frames a second the same 1000 ms hold 10 ticks and two more make 12, so the spinner
    // stands on frame 13 mod 10.
    Outcome fast = script("clock.txt", {"--fps", "10"});
    EXPECT_EQ(fast.trace.back(), "dump spinner Clip visible=1 frame=3/10 x=500 y=50");
}

// An exit asked for by the script counts as a normal end, and it leaves a single line in the
// trace.
TEST_F(CommandLine, ExitRequestEndsTheRunWithStatusZero) {
    Outcome r = script("exit_request.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.trace, (std::vector<std::string>{"app.exit"}));
}

TEST_F(CommandLine, ScriptFromStandardInputAndScreenshots) {
    // The script name - stands for standard input, which the second argument of mayday supplies.
    Outcome r = mayday({"--script", "-", "--assets", assets, "--config", config, "--trace",
                        (dir / "trace.txt").string(), "--screenshot-dir", (dir / "shots").string(),
                        "--window", "320x240"},
                       "tick\nscreenshot\nscreenshot\nscreenshot named.png\ntime\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // One tick at the default rate takes 1000 / 24 = 41.6667 ms. The screenshots add neither time
    // nor trace lines.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"time 41.6667"}));
    // Unnamed screenshots are numbered from 0001 inside the --screenshot-dir folder; the named one
    // is expected in dir itself, outside that folder.
    for (auto p : {dir / "shots" / "mayday-0001.png", dir / "shots" / "mayday-0002.png",
                   dir / "named.png"}) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
        // For a file it cannot read, cairo returns a surface in an error state, not a null
        // pointer, so the status is asked before the size.
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << p;
        EXPECT_EQ(cairo_image_surface_get_width(s), 320);
        EXPECT_EQ(cairo_image_surface_get_height(s), 240);
        cairo_surface_destroy(s);
    }
    // A screenshot that cannot be written is an error of its script line, hence status 2 and a
    // message with the line number, not a failed start-up.
    Outcome bad = mayday({"--script", "-", "--assets", assets, "--config", config},
                         "screenshot no/such/dir/x.png\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "script:1:")) << bad.err;
}

TEST_F(CommandLine, DemoRunsTheWalkthroughOfTheAssets) {
    Outcome r = mayday({"--demo", "--assets", assets, "--config", config, "--trace",
                        (dir / "trace.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.trace.size(), 4u);
    // Only the art is copied, so this folder has everything but the walkthrough. Its absence
    // counts as a start-up error with status 1, although the walkthrough is itself a script.
    fs::create_directories(dir / "nodemo" / "art");
    fs::copy(assets + "/art", dir / "nodemo" / "art", fs::copy_options::recursive);
    Outcome missing = mayday({"--demo", "--assets", (dir / "nodemo").string(), "--config", config});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "walkthrough.txt")) << missing.err;
}

// Each case spoils one thing and leaves the other arguments usable, so the message can be traced
// to the flag or file under test.
TEST_F(CommandLine, StartUpErrorsExitOneNamingTheFlagOrFile) {
    // An unclosed table header and a key without a value: this file exists but cannot be parsed,
    // unlike missing.toml, which is never made.
    std::ofstream(dir / "broken.toml") << "[links\nhelplink = ";
    fs::create_directories(dir / "badart" / "art");
    // The manifest itself is well formed; the drawing it refers to is not there, so the message
    // has to name the drawing.
    std::ofstream(dir / "badart" / "art" / "manifest.toml")
        << "[symbols]\nGameApplication = { kind = \"clip\", file = \"gone.svg\" }\n";
    const std::string s = fixtures + "/scripts/clock.txt";
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several values sit just past a limit: 2023-02-30 has the form of a date but no such day
    // exists, and 18446744073709551616 is one more than 64 unsigned bits hold. An empty value is
    // an error of its own and does not count as leaving the flag out.
    const std::vector<Case> cases = {
        {{"--date", "2023-02-30"}, "--date"},
        {{"--date", "tomorrow"}, "--date"},
        {{"--device", "nokia"}, "--device"},
        {{"--lang", "en US"}, "--lang"},
        {{"--window", "big"}, "--window"},
        {{"--window", "0x100"}, "--window"},
        {{"--window", "99999x99999"},
         "--window: 99999x99999 is not a size WxH with each side 1 to 16384"},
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
        // For --date all three defaults stay; for --script only --assets and --config do. No flag
        // is thus given twice, and the result does not depend on which of two values would win.
        for (auto& [flag, value] : base)
            if (flag != c.args[0]) args.insert(args.end(), {flag, value});
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A case may be a lone flag, such as --no-such-flag, so the second word is read only if
        // there is one.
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
    // The device /dev/full can be opened but refuses what is written to it for lack of space, so
    // the failure arises while the program runs and not when it opens the file. The second script
    // also holds an unknown command, whose status 2 takes precedence over the 1 of the lost line.
    const std::pair<std::string, int> cases[] = {
        {"hub log \"x\"\n", 1},
        {"hub log \"x\"\njump\n", 2},
    };
    for (const auto& [text, status] : cases) {
        SCOPED_TRACE(text);
        Outcome r = mayday({"--script", "-", "--console", "/dev/full"}, text);
        EXPECT_EQ(r.status, status) << r.err;
        // Expected in both cases: the script error decides the status but does not silence the
        // report of the lost line.
        EXPECT_TRUE(contains(
            r.err, "mayday: /dev/full: cannot write the console file (No space left on device)"))
            << r.err;
    }
}

// The frame log that MAYDAY_FRAME_LOG names is a record like the trace: one that cannot be
// opened stops the start-up, one that loses lines fails the run at its end.
TEST_F(CommandLine, AFrameLogThatCannotBeWrittenFailsTheRun) {
    // The folders no/dir are never made, so opening this path fails, while /dev/full fails on
    // writing. The messages differ accordingly: only the second gives the system's reason.
    const std::string missing = (dir / "no" / "dir" / "frames.log").string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "mayday: " + missing + ": cannot write the frame log (MAYDAY_FRAME_LOG)"},
        {"/dev/full",
         "mayday: /dev/full: cannot write the frame log (No space left on device) "
         "(MAYDAY_FRAME_LOG)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Assigned and not appended, so each run gets one setting of the variable.
        environment = {"MAYDAY_FRAME_LOG=" + c.path};
        Outcome r = mayday({"--script", "-", "--assets", assets, "--config", config}, "tick 1\n");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    // The same script with a path that can be written: its one tick leaves exactly one line, which
    // quotes the script command.
    environment = {"MAYDAY_FRAME_LOG=" + (dir / "frames.log").string()};
    Outcome r = mayday({"--script", "-", "--assets", assets, "--config", config}, "tick 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    auto lines = linesOf(readFile(dir / "frames.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], " 1 \"tick 1\"")) << lines[0];
}

// Tests acceptance alone: each device name is combined with the other flags and the run must end
// with 0. What the flags change is not looked at here.
TEST_F(CommandLine, DeviceDateSeedAndNetworkFlagsAreAccepted) {
    for (const char* device : {"desktop", "android", "iphone", "iphone5", "ipad", "host"}) {
        Outcome r = script("clock.txt", {"--device", device, "--lang", "zh-TW", "--date",
                                         "2016-01-01", "--seed", "7", "--offline"});
        EXPECT_EQ(r.status, 0) << device << ": " << r.err;
    }
    // Both ends of the seed's range. The next number after the upper one is among the start-up
    // errors above.
    for (const char* seed : {"0", "18446744073709551615"})
        EXPECT_EQ(script("clock.txt", {"--seed", seed}).status, 0) << seed;
    // A rate may be a fraction and lie below 1, though 0 itself is refused.
    EXPECT_EQ(script("clock.txt", {"--fps", "0.5"}).status, 0);
}

// The root and the preloader are read before the script starts, the rest a file a tick: a
// script that ends first still has the rest read, and a broken file fails the run.
TEST_F(CommandLine, ARunThatEndsBeforeTheArtIsReadStillFailsOnBrokenArt) {
    // The damage is done to a copy, because the last run of this test needs the assets intact.
    fs::copy(assets, dir / "late", fs::copy_options::recursive);
    // With a preloader symbol, only it and the root are read up front.
    fs::copy(dir / "late" / "art" / "button.svg", dir / "late" / "art" / "prel.svg");
    // Opened for appending, since the manifest's own entries must stay. In TOML, added keys belong
    // to the table opened last, so these two are symbols only as long as [symbols] is the final
    // table of that manifest.
    std::ofstream(dir / "late" / "art" / "manifest.toml", std::ios::app)
        << "preloadercopy = { kind = \"clip\", file = \"prel.svg\" }\n"
        << "Zlast = { kind = \"clip\", file = \"zlast.svg\" }\n";
    // The g element is never closed, so this is not well-formed XML and fails once it is read.
    std::ofstream(dir / "late" / "art" / "zlast.svg") << "<svg><g></svg>";
    struct Case {
        const char* script;
        int status;
    };
    // The first two scripts end without a tick, the third leaves a hundred ticks for the reading,
    // and in the last one the script's own error sets the status.
    const Case cases[] = {{"time\n", 1}, {"exit-request\n", 1}, {"tick 100\n", 1}, {"jump\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = mayday({"--script", "-", "--assets", (dir / "late").string(), "--config",
                            config, "--trace", (dir / "trace.txt").string()},
                           c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        // The art file is looked for only where it decides the status; jump ends with a script
        // error, and its message is left unchecked here.
        if (c.status == 1) {
            EXPECT_TRUE(contains(r.err, "mayday: ")) << r.err;
            EXPECT_TRUE(contains(r.err, "zlast.svg")) << r.err;
        }
    }
    // Intact art passes the same check.
    Outcome ok = mayday({"--script", "-", "--assets", assets, "--config", config}, "time\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// Every path in the documented table of names shows in a dump of the shipped game at some
// screen a script reaches: the preloader, the menu, the prologue and the game screen.
TEST_F(CommandLine, TheDocumentedNamesAreOnTheScreens) {
    std::vector<std::string> documented;
    bool inTable = false;
    for (const auto& line : linesOf(readFile(MAYDAY_SOURCE_DIR "/docs/automation.md"))) {
        // Each second-level heading switches the flag on or off, so tables in other sections are
        // passed over. A deeper heading such as ### does not start with these three characters and
        // leaves the flag as it is.
        if (line.starts_with("## ")) inTable = line == "## Names that the screens carry";
        if (!inTable || !line.starts_with("| `")) continue;
        for (auto& name : quotedInFirstCell(line)) documented.push_back(std::move(name));
    }
    // Guards against a hollow pass: if the heading or the form of the rows changed, no names would
    // be collected and the loop below would check nothing.
    ASSERT_GE(documented.size(), 10u);
    // Four dumps, one per screen: after the first tick, after the wait of 3500 ms, after the play
    // button and after the skip button. Without --assets and --config the program uses its
    // defaults.
    Outcome r = mayday({"--script", "-", "--trace", (dir / "trace.txt").string()},
                       "tick\ndump\nwait 3500\ndump\nclick menu.playBtn\nwait 500\ndump\n"
                       "click intro.skipBtn\ntick 2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> dumped;
    // Cuts the path out of a line. In "dump panel.btn FixtureButton" the path starts at 5 and the
    // next space is at 14, so 14 - 5 = 9 characters are taken. This relies on each trace line of
    // the run being a dump line.
    for (const auto& line : r.trace) dumped.push_back(line.substr(5, line.find(' ', 5) - 5));
    // Reached only by winning, which no script can do yet: they must at least be in the art.
    const std::string rootArt = readFile(MAYDAY_SOURCE_DIR "/assets/art/root.svg");
    for (const auto& path : documented) {
        SCOPED_TRACE(path);
        if (path == "over" || path == "replayBtn") {
            EXPECT_TRUE(contains(rootArt, "inkscape:label=\"" + path + "\""));
        } else if (path.ends_with("_N")) {
            // For such a name the part after the last dot is dropped and only the parent is looked
            // for: a.b_N passes if a was dumped.
            EXPECT_NE(std::find(dumped.begin(), dumped.end(), path.substr(0, path.rfind('.'))),
                      dumped.end());
        } else {
            EXPECT_NE(std::find(dumped.begin(), dumped.end(), path), dumped.end());
        }
    }
}

// Neither a script nor an exit request is given, so the program has to come to an end by itself.
TEST_F(CommandLine, HeadlessWithoutAScriptStartsAndEnds) {
    Outcome r = mayday({"--headless", "--assets", assets, "--config", config});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Whatever goes wrong, each line on standard error says who writes it.
TEST_F(CommandLine, EveryDiagnosticLineCarriesThePrefix) {
    // The expected positions 5:1 and 1:2 are line and column in these texts, so moving a key here
    // changes the messages. An unknown key in a known table stops the start-up, whereas a whole
    // unknown table only draws a warning and the run still ends with 0.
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
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // No case holds either of these flags, so adding them repeats none.
        args.insert(args.end(), {"--assets", assets, "--headless"});
        SCOPED_TRACE(c.says);
        Outcome r = mayday(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        // Without this, an empty standard error would pass, as the loop below would have no line
        // to test.
        ASSERT_FALSE(linesOf(r.err).empty());
        for (const auto& line : linesOf(r.err)) EXPECT_TRUE(line.starts_with("mayday: ")) << line;
    }
}

}  // namespace
