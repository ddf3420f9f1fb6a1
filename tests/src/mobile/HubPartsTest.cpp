#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/TextField.h"
#include "mobile/AneGlobal.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubLogConsole.h"
#include "src/mobile/HubFixture.h"

namespace {

using hubtest::HubFixture;
using mobile::AneGlobal;

class HubPartsTest : public HubFixture {};

// The parts' timers, monitors and listeners hold them weakly: once a new run drops the hub,
// nothing of the old one speaks again, though the platform and its clock go on.
TEST_F(HubPartsTest, AnOldHubsTimersAndReportsGoQuietWithIt) {
    useDevice("iphone");
    runtime->network().setReachable(false);
    hub().createLogUI(10);
    hub().AutoToggleBanner(1);
    hub().MoGo_iOS("high");
    AneGlobal::resetForNewRun();
    log.take();
    console.clear();
    runtime->network().setReachable(true);
    runtime->scheduler().advanceBy(5000);
    EXPECT_TRUE(console.empty()) << console.front();
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("hide_MoGo_Banner"), std::string::npos) << line;
}

struct DetectionCase {
    std::string profile;
    bool androidFlag;
    std::string deviceType;
};

std::ostream& operator<<(std::ostream& out, const DetectionCase& c) {
    return out << c.profile;
}

class DeviceProfileTest : public HubFixture, public ::testing::WithParamInterface<DetectionCase> {};

// A profile made on its own writes the flag and the console it was given: detection is the
// profile's, not the hub's.
TEST_P(DeviceProfileTest, DetectionWritesTheFlagItWasGiven) {
    const auto& c = GetParam();
    useDevice(c.profile);
    bool flag = !c.androidFlag;
    auto console = std::make_shared<mobile::HubLogConsole>();
    mobile::DeviceProfile device(console, flag);
    EXPECT_EQ(device.isForAndroid(), c.androidFlag);
    EXPECT_EQ(flag, c.androidFlag);
    EXPECT_EQ(device.deviceType(), c.deviceType);
    device.setAndroidFlag(!c.androidFlag);
    EXPECT_EQ(flag, !c.androidFlag) << "the setter writes the same flag";
}

INSTANTIATE_TEST_SUITE_P(Profiles, DeviceProfileTest,
                         ::testing::Values(DetectionCase{"desktop", true, ""},
                                           DetectionCase{"android", true, ""},
                                           DetectionCase{"iphone", false, "iPhone"},
                                           DetectionCase{"ipad", false, "iPad"}));

TEST_F(HubPartsTest, AProfilesIphone5LineGoesToItsOwnConsole) {
    useDevice("iphone5");
    bool flag = false;
    auto console = std::make_shared<mobile::HubLogConsole>();
    mobile::DeviceProfile device(console, flag);
    EXPECT_TRUE(device.isIphone5());
    EXPECT_TRUE(console->frozen());
    EXPECT_EQ(console->textField()->text(), "isIphone5----------");
    EXPECT_FALSE(hub().freezeLog()) << "the hub's console is another one";
}

}  // namespace
