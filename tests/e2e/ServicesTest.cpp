// The services hub end to end: the start-up ads per device, date and network, the game services
// and their forms, and the ad operations scripts call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/GameRun.h"

namespace {

using namespace e2e;

// The shell's ad calls on the shipped game, per device: the ad services' lines in order, and
// lines that must not occur.
TEST_F(CommandLine, TheStartUpAdsFollowTheDeviceTheDateAndTheNetwork) {
    const std::string game = MAYDAY_SOURCE_DIR "/assets";
    const std::string gameConfig = MAYDAY_SOURCE_DIR "/config/mayday.toml";
    const std::string inter = "mogo.ios.interstitial";
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::vector<std::string> inOrder;  // prefixes, in this order
        std::vector<std::string> never;    // prefixes
    };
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
            ASSERT_NE(at, r.ads.end()) << "missing, or out of order: " << want;
        }
        for (const auto& bad : c.never)
            for (const auto& l : r.ads) EXPECT_NE(l.rfind(bad, 0), 0u) << l;
    }
}

TEST_F(CommandLine, GameServicesAnswerThroughTheHubCommand) {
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
        for (auto& line : linesOf(readFile(dir / "console.txt")))
            if (line.find("mogo") == std::string::npos && line.find("MoGo") == std::string::npos &&
                !line.starts_with("internet_available"))
                console.push_back(line);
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
    std::ofstream(dir / "fails.toml")
        << readFile(config) << "\n[gameservices]\nsignin_fails = true\n";
    Outcome r =
        mayday({"--script", "-", "--assets", assets, "--config", (dir / "fails.toml").string(),
                "--console", (dir / "console.txt").string(), "--device", "iphone"},
               "hub initGameCenter\nwait 1000\n");
    EXPECT_EQ(r.status, 0) << r.err;
    auto console = linesOf(readFile(dir / "console.txt"));
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "Auth failed:The player could not be signed in.");

    std::ofstream(dir / "bad.toml")
        << readFile(config) << "\n[gameservices]\nsignin_fails = \"no\"\n";
    r = mayday({"--script", "-", "--assets", assets, "--config", (dir / "bad.toml").string()}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "key gameservices.signin_fails must be true or false")) << r.err;
}

// The simulated services' forms, as a game author's script sees them: on the stage under their
// names while they wait, in the dump, and answered by clicking their buttons.
TEST_F(CommandLine, AScriptAnswersTheServicesFormsByTheirButtons) {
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
    const auto console = linesOf(readFile(dir / "console.txt"));
    auto at = console.begin();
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
        Outcome r = mayday({"--script", "-", "--assets", MAYDAY_SOURCE_DIR "/assets", "--config",
                            MAYDAY_SOURCE_DIR "/config/mayday.toml", "--device", device, "--trace",
                            (dir / "trace.txt").string()},
                           "wait 6000\nclick menu.playBtn\nwait 60000\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // The game screen was reached: it starts the music.
        EXPECT_NE(std::find(r.trace.begin(), r.trace.end(), "sound.play GameMusic"), r.trace.end());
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
        EXPECT_TRUE(contains(r.err, "script:2:")) << r.err;
        EXPECT_TRUE(contains(r.err, message)) << r.err;
    }
}

// Every ad operation and field the automation notes list is one the hub command knows.
TEST_F(CommandLine, TheDocumentedAdOperationsAreRegistered) {
    std::vector<std::string> documented;
    bool inTable = false;
    for (const auto& line : linesOf(readFile(MAYDAY_SOURCE_DIR "/docs/automation.md"))) {
        if (line.starts_with("| operation or field |"))
            inTable = true;
        else if (!line.starts_with("|"))
            inTable = false;
        if (!inTable || !line.starts_with("| `")) continue;
        for (auto& name : quotedInFirstCell(line)) documented.push_back(std::move(name));
    }
    ASSERT_GE(documented.size(), 25u);
    for (const auto& name : documented) {
        SCOPED_TRACE(name);
        // Too many arguments for any of them: a known operation refuses them, naming itself.
        Outcome r = mayday({"--script", "-"}, "hub " + name + " 1 2 3 4 5 6 7 8 9\n");
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(contains(r.err, "hub " + name + ": ")) << r.err;
        EXPECT_FALSE(contains(r.err, "unknown hub operation")) << r.err;
    }
}

}  // namespace
