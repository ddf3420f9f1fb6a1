// Playing the game binary end to end: a fixture game through its hotspots and bar, the back key
// and the arrow pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameRun.h"

namespace {

using namespace e2e;

// The dump lines of the bar's icons, as "NAME x=X", and the other trace lines whole.
std::vector<std::string> barTrace(const std::vector<std::string>& trace) {
    const std::string prefix = "dump game.gui.panel.iconsCont.";
    std::vector<std::string> out;
    for (auto& line : trace) {
        if (!line.starts_with("dump ")) {
            out.push_back(line);
            continue;
        }
        if (!line.starts_with(prefix)) continue;
        auto name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        if (name.find('.') != std::string::npos) continue;
        auto x = line.substr(line.find(" x=") + 1);
        out.push_back(name + " " + x.substr(0, x.find(' ')) +
                      (line.find(" ItemIcon ") != std::string::npos ? "" : " ?"));
    }
    return out;
}

TEST_F(CommandLine, AFixtureGameIsPlayedThroughItsHotspotsAndTheBar) {
    Outcome r = script("bar_play.txt", {}, fixtures + "/bar");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(from(linesOf(r.out), "[i] : [Inventory] : Item 'itemRope' added."),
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

// The shipped game under a resting pointer: after a view change, an arrow hidden, or a
// combination that empties the slot under the pointer, the next display tick shows what a
// click there would now do.
TEST_F(CommandLine, WhatChangesUnderARestingPointerShowsByTheNextTick) {
    auto shipped = [&](const std::string& name) {
        return mayday({"--script", fixtures + "/scripts/" + name, "--assets",
                       MAYDAY_SOURCE_DIR "/assets", "--config",
                       MAYDAY_SOURCE_DIR "/config/mayday.toml", "--trace",
                       (dir / "trace.txt").string()});
    };
    auto wanted = [](const std::vector<std::string>& trace, const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : trace)
            if (line.starts_with(prefix) || line.starts_with("api.")) out.push_back(line);
        return out;
    };
    Outcome cursor = shipped("resting_cursor.txt");
    ASSERT_EQ(cursor.status, 0) << cursor.err;
    // Frames: 1 "_forth", 2 "_left", 5 "_zoom".
    EXPECT_EQ(wanted(cursor.trace, "dump cursor "),
              (std::vector<std::string>{
                  "dump cursor Cursor visible=1 frame=2/5 x=34 y=200",     // over the left arrow
                  "dump cursor Cursor visible=1 frame=1/5 x=34 y=200",     // gone in view_02
                  "dump cursor Cursor visible=1 frame=5/5 x=332.5 y=228",  // the cabin door
                  "dump cursor Cursor visible=1 frame=1/5 x=332.5 y=228",  // inside the cabin
                  "dump cursor Cursor visible=1 frame=1/5 x=320 y=360",    // the deck has no back
                  "dump cursor Cursor visible=1 frame=1/5 x=34 y=200",     // nor view_02 a left
              }));

    Outcome hint = shipped("resting_hint.txt");
    ASSERT_EQ(hint.status, 0) << hint.err;
    EXPECT_EQ(wanted(hint.trace, "dump hint "),
              (std::vector<std::string>{
                  "api.result \"itemRingPumpWHose\"",
                  // the hose's hint went with it, over the empty second slot
                  "dump hint Hint visible=0 frame=1/1 x=0 y=0",
                  "api.result \"\"",
                  // over the new icon, the label sits above the bar
                  "dump hint Hint visible=1 frame=1/1 x=143 y=407",
                  "api.result \"Ring pump with hose\"",
                  "dump hint Hint visible=0 frame=1/1 x=143 y=407",
                  "api.result \"\"",
              }));
}

struct HubRun {
    std::vector<std::string> flags;
    std::string script;
    int status;
    std::vector<std::string> wantTrace;  // in order, among the run's trace lines
    std::string wantErr;
};

TEST_F(CommandLine, TheBackKeyAsksBeforeQuittingOnAndroidOnly) {
    const std::string multi =
        "dialog.multi 0 \"Are you sure to quit game?\" \"\" \"OK\" \"Cancel\"";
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

// The dump lines of the pad's buttons as "NAME visible=V".
std::vector<std::string> padButtons(const std::vector<std::string>& trace) {
    const std::string prefix = "dump @stage.arrowPad.";
    std::vector<std::string> out;
    for (const auto& line : trace) {
        if (!line.starts_with(prefix)) continue;
        auto name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        auto v = line.find(" visible=");
        out.push_back(name + line.substr(v, 10));
    }
    return out;
}

TEST_F(CommandLine, AScriptPressesAndReleasesTheArrowPadsButtons) {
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
    Outcome removed =
        run("android", "tick\nhub destroyArrowPad\nhub destroyUseArrowPad\nhub isIOS\n");
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, plain.out);
    EXPECT_EQ(removed.err, plain.err);
    EXPECT_EQ(removed.trace, plain.trace);
}

}  // namespace
