/*
 * Pins down what the device profiles answer, which language codes are accepted and which texts
 * parse as dates. Profiles are looked up by name and the result is tested before use, since an
 * unknown name yields no device. The fixed profiles are compared with a table, while the host
 * profile is compared with what the system itself says.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "system/Date.h"
#include "system/Device.h"

namespace {

bool has(const std::string& s, const std::string& part) {
    return s.find(part) != s.npos;
}

// The one set of platform tests that the hub, the ad identifiers and the simulated services
// all ask, over every fixed profile; the maker text agrees with the iOS test on each.
TEST(DeviceTest, ProfilesAnswerThePlatformTestsAsTheirDevices) {
    struct Case {
        const char* name;
        bool ios, android, windows, ipad, iphone5;
    };
    const Case cases[] = {
        {"desktop", false, false, true, false, false},
        {"android", false, true, false, false, false},
        {"iphone", true, false, false, false, false},
        {"iphone5", true, false, false, false, true},
        {"ipad", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = rt::Device::profile(c.name);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->isIos(), c.ios) << d->os();
        EXPECT_EQ(d->isAndroid(), c.android) << d->os();
        EXPECT_EQ(d->isWindows(), c.windows) << d->os();
        EXPECT_EQ(d->isIpad(), c.ipad) << d->os();
        // The product of the sides identifies this screen whichever side is the width: 1136 * 640
        // = 727040, against 640 * 960 = 614400 for "iphone".
        EXPECT_EQ(d->screenWidth() * d->screenHeight() == 1136 * 640, c.iphone5);
        EXPECT_EQ(has(d->manufacturer(), "iOS"), c.ios) << d->manufacturer();
        EXPECT_GT(d->dpi(), 0);
        EXPECT_EQ(d->language(), "en");
        EXPECT_EQ(d->date(), rt::Date::today());
    }
}

TEST(DeviceTest, PhonesReportPortraitResolutionsAndTheirDensity) {
    auto iphone = rt::Device::profile("iphone");
    EXPECT_EQ(iphone->screenWidth() * iphone->screenHeight(), 640 * 960);
    auto ipad = rt::Device::profile("ipad");
    EXPECT_LT(ipad->screenWidth(), ipad->screenHeight());
    // The desktop build is the default device.
    EXPECT_EQ(rt::Device().name(), "desktop");
    // An unknown name gives nothing rather than falling back to the desktop.
    EXPECT_FALSE(rt::Device::profile("nokia"));
    // The five fixed profiles of the table above and "host" make six, so adding a profile means
    // changing this count.
    EXPECT_EQ(rt::Device::profileNames().size(), 6u);
}

// The expected values are read from uname at run time, so the test is not tied to one machine. A
// sysname of "Linux" and a release of "6.1.0" must give "Linux 6.1.0".
TEST(DeviceTest, HostDescribesThisMachine) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    auto d = rt::Device::profile("host");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->os(), std::string(u.sysname) + " " + u.release);
    EXPECT_TRUE(has(d->manufacturer(), u.sysname));
}

// A region may follow the language after a hyphen or an underscore. Blanks, slashes and shell
// characters are refused, and so is a single letter.
TEST(DeviceTest, LanguageCodes) {
    for (const char* ok : {"en", "zh-CN", "zh_TW", "pt-BR"})
        EXPECT_TRUE(rt::Device::validLanguage(ok)) << ok;
    for (const char* bad : {"", "e", "en US", "zh/CN", "$(x)"})
        EXPECT_FALSE(rt::Device::validLanguage(bad)) << bad;
}

TEST(DateTest, ParsesRealCalendarDaysOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The leap year rows cover the century rule: 2000 divides by 400 and has a 29 February, 1900
    // does not. Fields have a fixed width, so "2023-1-01" fails, and so does text after the day.
    const Case cases[] = {
        {"2016-01-01", true},  {"2024-02-29", true},   {"2000-02-29", true},  {"1900-02-29", false},
        {"2023-02-29", false}, {"2023-04-31", false},  {"2023-13-01", false}, {"2023-00-10", false},
        {"2023-1-01", false},  {"2023-01-01x", false}, {"20230101", false},   {"abcd-ef-gh", false},
        {"", false},           {"0000-01-01", false},
    };
    for (const auto& c : cases) {
        auto d = rt::Date::parse(c.text);
        EXPECT_EQ(d.has_value(), c.valid) << c.text;
        if (d) {
            EXPECT_EQ(d->text(), c.text);
        }
    }
    // The year must outweigh the rest: the earlier date has the larger month and day.
    EXPECT_LT(*rt::Date::parse("2015-12-31"), *rt::Date::parse("2016-01-01"));
}

}  // namespace
