/*
 * Runs scripts through rt::ScriptRunner against a live runtime with simulated services and checks
 * what the game would notice: pointer events, the virtual clock, trace lines, hook calls and error
 * texts. The fixture builds a small display tree with known geometry, records events and trace
 * lines, and then starts the ticks; tests feed it scripts through run() or failure(). Runner,
 * pointer and clock live on between such calls within a test, so later expectations often depend
 * on earlier scripts. Expected positions and times follow from the fixture's coordinates and from
 * 24 frames a second.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Runtime.h"
#include "backend/headless/ScriptRunner.h"
#include "display/Clip.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "services/SimulatedServices.h"

namespace {

// The rectangle is in the clip's own coordinates and becomes an unnamed Shape at child index 0, so
// children added later lie above it. With the default empty rectangle the clip draws nothing
// itself and has only the area of its children.
std::shared_ptr<rt::Clip> clip(const std::string& name, rt::Rect r = {}, double x = 0,
                               double y = 0) {
    auto c = std::make_shared<rt::Clip>();
    c->setName(name);
    c->setPosition(x, y);
    if (!r.empty())
        c->addChild(std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(r, 0xff336699)));
    return c;
}

// A root with a panel holding a button whose centre is covered by a lid; a hidden clip; an
// overlay straight on the stage.
struct RunnerFixture : ::testing::Test {
    // Must stay above the runner, which is built from it: members are initialised in the order of
    // declaration. Sharing a name with the namespace does no harm, as a name before "::" is looked
    // up among namespaces and types only.
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt::ScriptRunner runner{rt};
    std::shared_ptr<rt::Clip> root = clip("root1");
    std::shared_ptr<rt::Clip> panel = clip("panel", {}, 100, 100);
    // Positions add up through the parents. The panel is at 100, 100, so the button covers x
    // 110..150 and y 110..130, and its icon covers 112..122 both ways.
    std::shared_ptr<rt::Clip> button = clip("btn", {0, 0, 40, 20}, 10, 10);
    std::shared_ptr<rt::Clip> icon = clip("icon", {0, 0, 10, 10}, 2, 2);
    std::shared_ptr<rt::Clip> lid = clip("lid", {0, 0, 30, 20}, 10, 10);
    std::shared_ptr<rt::Clip> hidden = clip("hidden", {0, 0, 50, 50}, 300, 300);
    std::shared_ptr<rt::Clip> pad = clip("pad", {0, 0, 60, 60}, 500, 400);
    std::vector<std::string> trace;
    std::vector<std::string> events;

    void SetUp() override {
        // The observer and the listeners below hold a raw this, so they are valid only as long as
        // the fixture is.
        rt->trace().setObserver([this](const std::string& l) { trace.push_back(l); });
        // The order of adding is the stacking order: the lid comes after the button and so takes
        // the pointer where they overlap.
        button->addChild(icon);
        panel->addChild(button);
        panel->addChild(lid);  // covers x 110..140 of the button's 110..150
        root->addChild(panel);
        hidden->setVisible(false);
        // The inner clip keeps its own visible flag; it is out of reach only because its parent is
        // hidden. The click and dump tests rely on the difference.
        hidden->addChild(clip("inner", {0, 0, 10, 10}));
        root->addChild(hidden);
        rt->stage().addChild(root);
        rt->stage().addChild(pad);
        rt->startTicks();
        // The casts give both list elements one type, which a braced list in a range loop needs.
        for (auto& o : {std::static_pointer_cast<rt::DisplayObject>(button),
                        std::static_pointer_cast<rt::DisplayObject>(lid)})
            for (auto type : {rt::Event::MOUSE_OVER, rt::Event::MOUSE_DOWN, rt::Event::MOUSE_UP,
                              rt::Event::CLICK})
                o->addEventListener(type, [this, who = o->name()](rt::Event& e) {
                    // An entry reads listener, type, target. For a press on the icon the event
                    // bubbles, so the button's listener records "btn mouseDown icon".
                    auto t = std::dynamic_pointer_cast<rt::DisplayObject>(e.target());
                    events.push_back(who + " " + e.type() + " " + t->name());
                });
    }
    // Each call is a new script whose line numbers begin at 1 again, but it goes on from the
    // pointer position and the time the last one left.
    void run(const std::string& script) {
        std::istringstream in(script);
        runner.run(in);
    }
    // Catches ScriptError alone, so an exception of another type escapes and fails the test. The
    // text for success contains none of the expected messages, so a script that wrongly succeeds
    // fails the check too.
    std::string failure(const std::string& script) {
        try {
            run(script);
        } catch (const rt::ScriptError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(RunnerFixture, ClickGoesThePointerPathToAnUncoveredPointOfTheTarget) {
    run("click panel.btn\n");
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseOver btn", "btn mouseDown btn",
                                                "btn mouseUp btn", "btn click btn"}));
    // The pointer rests on the button's visible part, right of the lid.
    auto p = rt->pointer().position();
    // The button's centre, x 130, lies under the lid, which ends at 140. Only the strip from there
    // to the button's edge at 150 is left.
    EXPECT_GE(p.x, 140);
    EXPECT_LT(p.x, 150);
    EXPECT_TRUE(rt->stage().mouseInside());

    // A child of the target counts as the target: clicking the icon bubbles to the button.
    events.clear();
    // The lid covers the icon completely, so the icon has no free point until the lid is hidden.
    lid->setVisible(false);
    run("click panel.btn.icon\n");
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseOver icon", "btn mouseDown icon",
                                                "btn mouseUp icon", "btn click icon"}));
    // 100 for the panel, 10 for the button, 2 for the icon and 5 for half its size make 117 on
    // both axes.
    auto q = rt->pointer().position();
    EXPECT_NEAR(q.x, 117, 0.01);  // the icon's centre, now uncovered
    EXPECT_NEAR(q.y, 117, 0.01);
}

TEST_F(RunnerFixture, ClickAtAPointAndPressRelease) {
    // The lid, the button and the icon all cover this point; the topmost one gets the events.
    run("click 115 115\n");  // on the lid
    EXPECT_EQ(events, (std::vector<std::string>{"lid mouseOver lid", "lid mouseDown lid",
                                                "lid mouseUp lid", "lid click lid"}));
    events.clear();
    // Both commands move the pointer before they press or release, hence the mouseOver ahead of
    // each. A click needs press and release on the same object.
    run("down 145 115\nup 115 115\n");  // pressed on one, released on another: no click
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseOver btn", "btn mouseDown btn",
                                                "lid mouseOver lid", "lid mouseUp lid"}));
    events.clear();
    run("move 145 115\n");
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseOver btn"}));

    // Down and up take a path as click does: a press held on the button, then its release.
    events.clear();
    // The pointer still rests on the button from the move before. Taking it to the empty corner
    // first is what makes the press report a new mouseOver.
    run("move 0 0\ndown panel.btn\n");
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseOver btn", "btn mouseDown btn"}));
    events.clear();
    // The press is remembered from the previous script. The pointer is already on the button, so
    // no mouseOver comes, and the release completes a click.
    run("up panel.btn\n");
    EXPECT_EQ(events, (std::vector<std::string>{"btn mouseUp btn", "btn click btn"}));
    EXPECT_NE(failure("down hidden\n").find("script:1: \"down hidden\": \"hidden\" is not visible"),
              std::string::npos);
}

TEST_F(RunnerFixture, ClickRefusesWhatCannotBeClicked) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A path starts at the application root unless it begins with "@stage". The message names the
    // step that failed: for "panel.knob" the panel was found and "knob" was not. In
    // "panel.lid.#0.x" the index 0 picks the lid's Shape, which cannot hold children.
    const Case cases[] = {
        {"click panel.knob", R"(no object "panel.knob": "panel" has no child "knob")"},
        {"click menu.playBtn",
         R"(no object "menu.playBtn": the application root has no child "menu")"},
        {"click @stage.banner", R"(no object "@stage.banner": the stage has no child "banner")"},
        {"click hidden", R"("hidden" is not visible)"},
        {"click hidden.inner", R"("hidden.inner" is not visible: its ancestor "hidden" is hidden)"},
        {"click panel.lid.#0.x", R"(has no children)"},
        {"move panel.knob", R"(no object "panel.knob")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The leading tick puts the tested line second, so the check also proves that the reported
        // number is counted and not fixed at 1.
        std::string what = failure(std::string("tick\n") + c.line + "\n");
        EXPECT_NE(what.find(std::string("script:2: \"") + c.line + "\": "), std::string::npos)
            << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    // Covered all over, or wholly off the stage: no point where it takes the pointer.
    lid->setScaleX(2);
    // Doubled in width, the lid spans x 110..170 and leaves nothing of the button, whose right
    // edge is at 150.
    EXPECT_NE(failure("click panel.btn\n").find("has no point on the stage"), std::string::npos);
    pad->setX(700);
    EXPECT_NE(failure("click @stage.pad\n").find("has no point on the stage"), std::string::npos);
    // Covers the whole test: a refused target sends the button and the lid no event, not even a
    // mouseOver.
    EXPECT_TRUE(events.empty());
}

TEST_F(RunnerFixture, WaitAndTickDriveTheVirtualClockExactly) {
    std::vector<std::string> log;
    root->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) {
        log.push_back("tick " + rt::formatNumber(rt->scheduler().now()));
    });
    // Due between the second tick at 83.33 and the third at 125, so the log shows whether timers
    // and ticks run in order of time.
    rt->scheduler().callLater(
        100, [&] { log.push_back("timer " + rt::formatNumber(rt->scheduler().now())); });
    // The end of a wait is included: the third tick falls exactly on 125 and still runs.
    run("wait 125\n");  // 24 fps: ticks at 41.67, 83.33, 125
    EXPECT_EQ(log,
              (std::vector<std::string>{"tick 41.6667", "tick 83.3333", "timer 100", "tick 125"}));
    EXPECT_EQ(rt->scheduler().now(), 125);
    log.clear();
    // The wait ends at 135 without a tick. The two ticks then come at 166.67 and 208.33, on the
    // old rhythm and not counted from 135. With a zero, both commands leave the clock alone.
    run("wait 10\ntick 2\ntime\nwait 0\ntick 0\ntime\n");
    EXPECT_EQ(log, (std::vector<std::string>{"tick 166.667", "tick 208.333"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"time 208.333", "time 208.333"}));
}

TEST_F(RunnerFixture, DumpListsTheTreeUnderAPath) {
    // The class name takes the place of the type in the button's line: "PlayButton" where the
    // others say "Clip".
    button->setClassName("PlayButton");
    auto text = std::make_shared<rt::TextField>();
    text->setName("label");
    panel->addChild(text);
    panel->addChild(std::make_shared<rt::Clip>());  // unnamed: shown by its index
    run("dump panel\n");
    // Parents come before their children, and x and y are relative to the parent, so the button
    // shows 10 and not 110. The unnamed rectangles in the button and the lid get no line. An index
    // counts from 0 among all children: the unnamed clip is the panel's fourth, hence "#3".
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "dump panel Clip visible=1 frame=1/1 x=100 y=100",
                         "dump panel.btn PlayButton visible=1 frame=1/1 x=10 y=10",
                         "dump panel.btn.icon Clip visible=1 frame=1/1 x=2 y=2",
                         "dump panel.lid Clip visible=1 frame=1/1 x=10 y=10",
                         "dump panel.label TextField visible=1 frame=1/1 x=0 y=0",
                         "dump panel.#3 Clip visible=1 frame=1/1 x=0 y=0",
                     }));
    trace.clear();
    run("dump\n");
    // Guards the indexing below, which would be undefined on a shorter list.
    ASSERT_GE(trace.size(), 4u);
    // Without a path the dump starts at the stage. Objects under the root are written without a
    // prefix and other stage children with "@stage.", the same forms that click accepts.
    EXPECT_EQ(trace[0], "dump @stage Stage visible=1 frame=1/1 x=0 y=0");
    EXPECT_EQ(trace[1], "dump @root Clip visible=1 frame=1/1 x=0 y=0");
    EXPECT_EQ(trace[2], "dump panel Clip visible=1 frame=1/1 x=100 y=100");
    EXPECT_EQ(trace.back(), "dump @stage.pad Clip visible=1 frame=1/1 x=500 y=400");
    EXPECT_NE(
        std::find(trace.begin(), trace.end(), "dump hidden Clip visible=0 frame=1/1 x=300 y=300"),
        trace.end());
    // Dumping an invisible object is fine; a missing one is an error.
    trace.clear();
    // Shows visible=1 although the parent is hidden: the dump prints the object's own flag, while
    // click also looks at the ancestors.
    run("dump hidden.inner\n");
    EXPECT_EQ(trace,
              (std::vector<std::string>{"dump hidden.inner Clip visible=1 frame=1/1 x=0 y=0"}));
    EXPECT_NE(failure("dump nothing\n").find("no object \"nothing\""), std::string::npos);
}

TEST_F(RunnerFixture, ExitRequestEndsTheRunUnlessCancelled) {
    // One cancellation: the first request finds 1 and is prevented, the second finds 0 and goes
    // through.
    int cancels = 1;
    rt->app().addEventListener(rt::Event::EXITING, [&](rt::Event& e) {
        if (cancels-- > 0) e.preventDefault();
    });
    // The single "time 0" in the trace comes from between the two requests. The last line would
    // raise an error if it were reached, so returning normally shows that nothing after the exit
    // is carried out.
    run("exit-request\ntime\nexit-request\ntime\nbogus line\n");
    EXPECT_EQ(trace, (std::vector<std::string>{"time 0", "app.exit"}));
    EXPECT_TRUE(runner.exited());
}

TEST_F(RunnerFixture, AnExitDuringAWaitStopsTheClockThere) {
    // Falls between the seventh tick at 291.67 and the eighth at 333.33, so the clock must stop at
    // a moment that is neither a tick nor the end of the wait.
    rt->scheduler().callLater(300, [this] { rt->app().exit(); });
    int ticks = 0;
    root->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++ticks; });
    run("wait 1000\nunknown\n");
    EXPECT_EQ(rt->scheduler().now(), 300);
    EXPECT_EQ(ticks, 7);  // 41.67 ... 291.67
    EXPECT_EQ(trace, (std::vector<std::string>{"app.exit"}));
}

// A timer due at a tick's moment that exits runs first (it was scheduled first): the tick
// of that moment does not run, and the clock stays there.
TEST(ScriptRunnerClock, AnExitAtATicksMomentStopsBeforeThatTick) {
    // Either line alone would run well past 1000, so only the exit can stop it there; waiting and
    // ticking must behave alike.
    for (const char* line : {"wait 5000\n", "tick 100\n"}) {
        SCOPED_TRACE(line);
        // Built anew for each line, since the first run leaves its runtime exited with its clock
        // at 1000.
        auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
        auto root = clip("root1");
        runtime->stage().addChild(root);
        runtime->startTicks();
        int ticks = 0;
        root->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++ticks; });
        // The 24th tick is due at exactly 1000 as well, 24 times 1000/24, which makes the two
        // compete for the same moment.
        runtime->scheduler().callLater(1000, [&] { runtime->app().exit(); });
        rt::ScriptRunner runner(runtime);
        std::istringstream in(line);
        runner.run(in);
        EXPECT_EQ(runtime->scheduler().now(), 1000);
        EXPECT_EQ(ticks, 23);  // 41.67 ... 958.33; not the one at 1000
    }
}

TEST_F(RunnerFixture, LongWaitsAndTicksKeepTheTickRhythm) {
    int ticks = 0;
    root->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++ticks; });
    // 100 seconds at 24 frames give 2400 ticks, the last exactly at the end. If rounding errors
    // piled up and pushed that one past 100000, the count would be 2399; splitting the wait must
    // not shift the rhythm either.
    run("wait 1000\nwait 99000\ntime\n");
    EXPECT_EQ(ticks, 2400);
    run("tick 2400\ntime\n");
    EXPECT_EQ(ticks, 4800);
    EXPECT_EQ(trace, (std::vector<std::string>{"time 100000", "time 200000"}));
}

// A line may cover at most a day of virtual time; for `tick` the frame rate of the moment
// decides how many ticks that is.
TEST_F(RunnerFixture, TicksBeyondADayOfVirtualTimeAreRefused) {
    // A day has 86400 seconds, so 24 frames a second allow 2073600 ticks and this is one more. The
    // count is far below the parser's own cap, so the refusal comes when the line is run.
    EXPECT_EQ(failure("tick\ntick 2073601\n"),
              R"(script:2: "tick 2073601": 2073601 ticks at 24 frames a second run more than a )"
              R"(day of virtual time)");
    rt->stage().setFrameRate(1);
    // At one frame a second the limit drops to 86400 ticks, which shows that the current rate is
    // used and not the one at the start.
    EXPECT_NE(failure("tick 86401\n").find("more than a day"), std::string::npos);
    rt->stage().setFrameRate(1e-6);  // one tick is longer than a day
    EXPECT_NE(failure("tick 1\n").find(": 1 tick at "), std::string::npos);
    // The time is that of the single tick on the first line of the first script; the three refused
    // lines added nothing to it.
    EXPECT_EQ(rt->scheduler().now(), 1000.0 / 24);  // nothing ran
}

TEST_F(RunnerFixture, HubCallsReachTheRegisteredOperations) {
    auto& hooks = rt->scriptHooks();
    // An operation can end in three ways, and the runner treats them differently. A returned value
    // is traced as hub.result, a ScriptRefusal stops the script with an error against the line,
    // and another exception, as in the next operation, is traced as hub.error while the script
    // goes on.
    hooks.setHubOperation("isIOS", [](const std::vector<rt::ScriptValue>& a) {
        if (!a.empty()) throw rt::ScriptRefusal("isIOS takes no arguments");
        return std::optional<rt::ScriptValue>(rt::ScriptValue{false});
    });
    hooks.setHubOperation(
        "show_ad_at", [](const std::vector<rt::ScriptValue>&) -> std::optional<rt::ScriptValue> {
            throw std::runtime_error("invalid date");
        });
    hooks.setHubOperation(
        "later", [](const std::vector<rt::ScriptValue>& a) -> std::optional<rt::ScriptValue> {
            // The argument "fn:done" arrives as a callable value. Calling it traces its label and
            // then the arguments in script form: a text in quotes, 2.0 as 2.
            a.at(0).function()->call({});
            a.at(0).function()->call({rt::ScriptValue{std::string("ok")}, rt::ScriptValue{2.0}});
            // No value means no hub.result line, so the trace ends with the callbacks.
            return std::nullopt;
        });
    run("hub isIOS\nhub show_ad_at 2016 13 1\nhub later fn:done\n");
    EXPECT_EQ(trace, (std::vector<std::string>{"hub.result false", R"(hub.error "invalid date")",
                                               "callback done", R"(callback done "ok" 2)"}));
    EXPECT_NE(failure("hub isIOS 1\n")
                  .find("script:1: \"hub isIOS 1\": hub isIOS: isIOS takes no arguments"),
              std::string::npos);
    EXPECT_NE(failure("tick\nhub nosuch 1\n")
                  .find("script:2: \"hub nosuch 1\": unknown hub operation \"nosuch\""),
              std::string::npos);
}

TEST_F(RunnerFixture, ApiCallsReachTheGamesOperationsApartFromTheHubs) {
    auto& hooks = rt->scriptHooks();
    hooks.setApiOperation("GameAPI.isView", [](const std::vector<rt::ScriptValue>& a) {
        return std::optional<rt::ScriptValue>(rt::ScriptValue{*a.at(0).text() == "view_01"});
    });
    // Same name as the api operation but a different result: had the two kinds shared one table,
    // this later entry would have answered the api lines with "hub".
    hooks.setHubOperation("GameAPI.isView", [](const std::vector<rt::ScriptValue>&) {
        return std::optional<rt::ScriptValue>(rt::ScriptValue{std::string("hub")});
    });
    run("api GameAPI.isView \"view_01\"\napi GameAPI.isView \"view_99\"\n");
    EXPECT_EQ(trace, (std::vector<std::string>{"api.result true", "api.result false"}));
    EXPECT_NE(failure("api InventoryAPI.addItem \"itemHose\"\n")
                  .find("unknown api operation \"InventoryAPI.addItem\""),
              std::string::npos);
    EXPECT_NE(failure("api\n").find("api needs an operation name"), std::string::npos);
}

TEST_F(RunnerFixture, KeysLifecycleNetworkAndDialogs) {
    std::vector<std::string> seen;
    for (auto type : {rt::Event::KEY_DOWN, rt::Event::ACTIVATE, rt::Event::DEACTIVATE})
        rt->stage().addEventListener(type, [&](rt::Event& e) {
            // The cast gives null for activate and deactivate, so only key events get a number
            // appended.
            auto* k = dynamic_cast<rt::KeyboardEvent*>(&e);
            seen.push_back(e.type() + (k ? " " + std::to_string(k->keyCode) : ""));
        });
    rt->network().addEventListener(rt::Event::NETWORK_CHANGE, [&](rt::Event&) {
        // Reads the state during the event, so the network has to be updated before its listeners
        // are told.
        seen.push_back(rt->network().reachable() ? "net on" : "net off");
    });
    run("key back\nkey home\ndeactivate\nactivate\nnet off\nnet on\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"keyDown " + std::to_string(rt::KeyboardEvent::BACK),
                                              "keyDown " + std::to_string(rt::KeyboardEvent::HOME),
                                              "deactivate", "activate", "net off", "net on"}));

    // Has to come before a closer is set, as this message is the answer when there is none.
    EXPECT_NE(failure("dialog 0\n").find("no native dialog is open"), std::string::npos);
    std::vector<int> closed;
    // Plays a dialog with two buttons. Positions count from 0, so 1 is the last valid one and 5 is
    // refused.
    rt->scriptHooks().setDialogCloser([&](int n) {
        if (n > 1) throw rt::ScriptRefusal("the dialog has 2 buttons");
        closed.push_back(n);
    });
    run("dialog 1\n");
    EXPECT_EQ(closed, (std::vector<int>{1}));
    EXPECT_NE(failure("dialog 5\n").find("the dialog has 2 buttons"), std::string::npos);
}

TEST_F(RunnerFixture, ErrorsNameTheLineAndQuoteIt) {
    EXPECT_EQ(failure("# start\n\ntick\njump 4\ntick\n"),
              R"(script:4: "jump 4": unknown command "jump")");
    // A failure inside the game's own code during a line is reported against that line.
    root->addEventListener(rt::Event::ENTER_FRAME,
                           [](rt::Event&) { throw std::runtime_error("boom"); });
    // The same kind of exception from a hub operation is only traced; thrown out of a frame
    // listener it ends the script. The runner still takes a new script after the earlier failure.
    EXPECT_EQ(failure("tick\n"), R"(script:1: "tick": boom)");
}

}  // namespace
