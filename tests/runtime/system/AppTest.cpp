/*
 * Checks how application and stage events travel through a Runtime built on simulated services,
 * how key names turn into codes, and when a network object reports. Listeners and trace observers
 * append to plain vectors, so a test provokes something and then compares the whole sequence,
 * order included. An empty trace counts as a result too: it shows that no platform call was
 * traced. The key code and network tests need no Runtime and stand alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime.h"
#include "event/KeyCodes.h"
#include "services/SimulatedServices.h"

namespace {

struct AppFixture : ::testing::Test {
    std::shared_ptr<rt::Runtime> rt = rt::Runtime::create(rt::SimulatedServices::make);
    std::vector<std::string> seen;  // "who type code"
    std::vector<std::string> trace;

    void SetUp() override {
        rt->trace().setObserver([this](const std::string& l) { trace.push_back(l); });
    }
    void listen(rt::EventDispatcher& on, const std::string& who, std::string_view type,
                bool cancel = false) {
        // The name is captured by value, because the listener outlives this call and the reference
        // passed in.
        on.addEventListener(type, [this, who, cancel](rt::Event& e) {
            std::string s = who + " " + e.type();
            // Only keyboard events get the code and the name appended; an activation is recorded
            // as just "app activate".
            if (auto* k = dynamic_cast<rt::KeyboardEvent*>(&e))
                s += " " + std::to_string(k->keyCode) + " " + k->keyName;
            seen.push_back(s);
            if (cancel) e.preventDefault();
        });
    }
};

TEST_F(AppFixture, ReportsReachTheApplicationThenTheStage) {
    for (auto type :
         {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::KEY_DOWN, rt::Event::KEY_UP}) {
        listen(rt->app(), "app", type);
        listen(rt->stage(), "stage", type);
    }
    rt->app().deactivate();
    rt->app().activate();
    // One press gives both a keyDown and a keyUp, and the stage hears the down before the
    // application hears the up.
    rt->app().pressKey(rt::KeyboardEvent::BACK, "back");
    const std::string back = std::to_string(rt::KeyboardEvent::BACK);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "app deactivate", "stage deactivate", "app activate", "stage activate",
                        "app keyDown " + back + " back", "stage keyDown " + back + " back",
                        "app keyUp " + back + " back", "stage keyUp " + back + " back"}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(AppFixture, ExitRequestExitsUnlessCancelledOnEitherSide) {
    listen(rt->stage(), "stage", rt::Event::EXITING, true);
    EXPECT_FALSE(rt->app().requestExit());
    EXPECT_FALSE(rt->app().exiting());
    EXPECT_TRUE(trace.empty());

    auto other = rt::Runtime::create(rt::SimulatedServices::make);
    std::vector<std::string> lines;
    // Both runtimes below trace into the same vector, so it must still be empty after the
    // cancelled request for the final "app.exit" to belong to the second one alone.
    other->trace().setObserver([&](const std::string& l) { lines.push_back(l); });
    listen(other->app(), "app", rt::Event::EXITING, true);
    EXPECT_FALSE(other->app().requestExit());
    EXPECT_TRUE(lines.empty());

    auto plain = rt::Runtime::create(rt::SimulatedServices::make);
    plain->trace().setObserver([&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(plain->app().requestExit());
    EXPECT_TRUE(plain->app().exiting());
    // The process would have ended: a repeated exit reaches the platform no more.
    plain->app().exit();
    EXPECT_EQ(lines, (std::vector<std::string>{"app.exit"}));
}

// Letter case is ignored, and a single letter or digit gives the ASCII code of its upper-case
// form: "a" is 65, "7" is 55. Function keys count up from 112, so "f12" is 112 + 11 = 123, and
// numbers outside 1 to 12 give no code.
TEST(KeyCodesTest, NamesMapToKeyCodes) {
    struct Case {
        const char* name;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"back", rt::KeyboardEvent::BACK},
        {"BACK", rt::KeyboardEvent::BACK},
        {"home", rt::KeyboardEvent::HOME},
        {"menu", rt::KeyboardEvent::MENU},
        {"a", 65},
        {"Z", 90},
        {"7", 55},
        {"enter", 13},
        {"escape", 27},
        {"left", 37},
        {"f1", 112},
        {"f12", 123},
        {"f13", std::nullopt},
        {"f0", std::nullopt},
        {"fx", std::nullopt},
        {"", std::nullopt},
        {"ab", std::nullopt},
        {"backk", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::keyCodeOf(c.name), c.code) << c.name;
}

TEST(NetworkTest, ReportsOnlyChanges) {
    auto net = std::make_shared<rt::Network>();
    std::vector<bool> reports;
    net->addEventListener(rt::Event::NETWORK_CHANGE,
                          [&](rt::Event&) { reports.push_back(net->reachable()); });
    // A new network already counts as reachable, so this call reports nothing. Of the four calls
    // only the second and the last change the state.
    net->setReachable(true);
    net->setReachable(false);
    net->setReachable(false);
    net->setReachable(true);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

}  // namespace
