#include "base/Config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "log/DebugLog.h"

namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the whole test name keep the folders of tests run side by side
        // apart: parameterised suites share test names such as "NamesTheFileAndTheKey/0".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir = fs::temp_directory_path() /
              ("mayday-config-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& text) {
        auto path = (dir / "mayday.toml").string();
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir;
};

TEST_F(ConfigTest, TheShippedFileHasTheLinkSettings) {
    auto c = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
    EXPECT_TRUE(c.links.helplink.starts_with("https://"));
    EXPECT_FALSE(c.links.helplink.ends_with("/")) << "the controls append \"/?utm_source=\"";
    EXPECT_FALSE(c.links.hostsite.empty());
    EXPECT_FALSE(c.links.gamename.empty());
}

TEST_F(ConfigTest, ReadsTheLinkSettings) {
    auto c =
        mayday::Config::load(write("[links]\nhelplink = \"https://a.example/w\"\nhostsite = "
                                   "\"a.example\"\ngamename = \"g\"\n"));
    EXPECT_EQ(c.links.helplink, "https://a.example/w");
    EXPECT_EQ(c.links.hostsite, "a.example");
    EXPECT_EQ(c.links.gamename, "g");
    // An empty page turns the walkthrough links off; that is a valid setting.
    EXPECT_NO_THROW(mayday::Config::load(
        write("[links]\nhelplink = \"\"\nhostsite = \"a\"\ngamename = \"g\"\n")));
    // Letters and signs past the first 128 characters are text like any other.
    c = mayday::Config::load(
        write("[links]\nhelplink = \"https://a.example/w\"\nhostsite = "
              "\"a\"\ngamename = \"Mayday \u2013 \u6551\u547d \U0001F6A2\"\n"));
    EXPECT_EQ(c.links.gamename, "Mayday \u2013 \u6551\u547d \U0001F6A2");
}

struct BadCase {
    std::string text;
    std::string message;  // part of the error text
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) {
    return out << c.message;
}

class BadConfigTest : public ConfigTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadConfigTest, NamesTheFileAndTheKey) {
    auto path = write(GetParam().text);
    try {
        mayday::Config::load(path);
        FAIL() << "no error";
    } catch (const mayday::ConfigError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigTest,
    ::testing::Values(
        BadCase{"[links]\nhostsite = \"a\"\ngamename = \"g\"\n", "missing key links.helplink"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\ngamename = \"g\"\n",
                "missing key links.hostsite"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\n",
                "missing key links.gamename"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = 5\ngamename = \"g\"\n",
                "key links.hostsite is not a text"},
        BadCase{"[links]\nhelplink = \"-x https://a/w\"\nhostsite = \"a\"\ngamename = \"g\"\n",
                "links.helplink must be an http:// or https:// address"},
        BadCase{"[links]\nhelplink = \"https://a/w\nhostsite = \"a\"\n", ":2:"},
        // A typo in a key of a known table, with where it stands.
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\ngamename = \"g\"\n"
                "gamenmae = \"h\"\n",
                ":5:1: unknown key links.gamenmae"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\\u0000b\"\ngamename = "
                "\"g\"\n",
                "key links.hostsite holds a control character"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\ngamename = "
                "\"\"\"g\nh\"\"\"\n",
                "key links.gamename holds a control character"},
        BadCase{"[links]\nhelplink = \"https://a/w\\t\"\nhostsite = \"a\"\ngamename = \"g\"\n",
                "key links.helplink holds a control character"},
        // Controls beyond the first 128 characters: a line break of Unicode's own, the line
        // separator, a text-direction override.
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\\u0085b\"\ngamename = "
                "\"g\"\n",
                "key links.hostsite holds a control character (U+0085)"},
        BadCase{"[links]\nhelplink = \"https://a/w\\u2028\"\nhostsite = \"a\"\ngamename = "
                "\"g\"\n",
                "key links.helplink holds a control character (U+2028)"},
        BadCase{"[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\ngamename = "
                "\"\\u202Egnp.exe\"\n",
                "key links.gamename holds a control character (U+202E)"},
        // A scheme alone, or with no host after it, names no page.
        BadCase{"[links]\nhelplink = \"http://\"\nhostsite = \"a\"\ngamename = \"g\"\n",
                "links.helplink must be an http:// or https:// address"},
        BadCase{"[links]\nhelplink = \"https:///w\"\nhostsite = \"a\"\ngamename = \"g\"\n",
                "links.helplink must be an http:// or https:// address"},
        BadCase{"[links]\nhelplink = \"https://u@:8/w\"\nhostsite = \"a\"\ngamename = \"g\"\n",
                "links.helplink must be an http:// or https:// address"}));

// Schemes compare without regard to case; a table the game does not read is named in a
// warning and does not stop the start-up.
TEST_F(ConfigTest, AcceptsAnyCaseOfTheSchemeAndWarnsOfUnknownTables) {
    rt::DebugLog::Capture log;
    auto c = mayday::Config::load(
        write("ads = 1\n[links]\nhelplink = \"HTTPS://a.example/w\"\nhostsite = \"a\"\n"
              "gamename = \"g\"\n[linkz]\nhelplink = \"x\"\n"));
    EXPECT_EQ(c.links.helplink, "HTTPS://a.example/w");
    EXPECT_NO_THROW(mayday::Config::load(
        write("[links]\nhelplink = \"Http://a/w\"\nhostsite = \"a\"\ngamename = \"g\"\n")));
    const auto path = (dir / "mayday.toml").string();
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(log.warnings()[0], "mayday: " + path + ":1:1: unknown key ads is ignored");
    EXPECT_EQ(log.warnings()[1], "mayday: " + path + ":6:2: unknown table [linkz] is ignored");
}

TEST_F(ConfigTest, TheShippedFileHasEveryAdIdentifier) {
    auto c = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml");
    const auto& a = c.ads;
    for (const std::string* id :
         {&a.inmobiAppId,       &a.inmobiAppIdIos,      &a.admobBannerId,
          &a.admobBannerIdIos,  &a.admobInterstitialId, &a.admobInterstitialIdIos,
          &a.mogoIphoneKey,     &a.mogoIpadKey,         &a.mogoEnIphoneKey,
          &a.mogoEnIpadKey,     &a.mogoCnIphoneKey,     &a.mogoCnIpadKey,
          &a.mogoAndroidKey,    &a.multinetInmobiAppId, &a.multinetAdmobPublisherId,
          &a.smaatoPublisherId, &a.smaatoAdSpaceId,     &a.admobTestIdAndroid,
          &a.admobTestIdIos,    &a.probeAddress})
        EXPECT_FALSE(id->empty());
    // Each platform's interstitial uses its banner unit.
    EXPECT_EQ(a.admobInterstitialId, a.admobBannerId);
    EXPECT_EQ(a.admobInterstitialIdIos, a.admobBannerIdIos);
}

const std::string kLinks =
    "[links]\nhelplink = \"https://a/w\"\nhostsite = \"a\"\ngamename = \"g\"\n";

TEST_F(ConfigTest, AdIdentifiersAreOptionalButChecked) {
    auto c = mayday::Config::load(write(kLinks));
    EXPECT_EQ(c.ads.inmobiAppId, "") << "no [sys] table: no network is configured";
    c = mayday::Config::load(
        write(kLinks + "[sys]\ninmobi_app_id = \"0123456789abcdef0123456789abcdef\"\n"
                       "admob_banner_id = \"ca-app-pub-3940256099942544/6300978111\"\n"
                       "smaato_publisher_id = \"123456789\"\nprobe_address = \"http://a/\"\n"));
    EXPECT_EQ(c.ads.inmobiAppId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(c.ads.admobBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(c.ads.smaatoPublisherId, "123456789");
    EXPECT_EQ(c.ads.probeAddress, "http://a/");
    EXPECT_EQ(c.ads.mogoAndroidKey, "");
}

INSTANTIATE_TEST_SUITE_P(
    AdIdentifiers, BadConfigTest,
    ::testing::Values(
        BadCase{kLinks + "[sys]\ninmobi_app_id = \"0123456789ABCDEF0123456789abcdef\"\n",
                "key sys.inmobi_app_id must be 32 lowercase hexadecimal characters"},
        BadCase{kLinks + "[sys]\nmogo_ipad_key = \"0123456789abcdef\"\n",
                "key sys.mogo_ipad_key must be 32 lowercase hexadecimal characters"},
        BadCase{kLinks + "[sys]\nadmob_banner_id = \"ca-app-pub-3940256099942544/630097811\"\n",
                "key sys.admob_banner_id must be an ad unit id"},
        BadCase{kLinks + "[sys]\nadmob_banner_id = \"ca-app-pub-39402560999425444630097811\"\n",
                "key sys.admob_banner_id must be an ad unit id"},
        BadCase{kLinks + "[sys]\nmultinet_admob_publisher_id = \"a1b2c3d4e5f6a7\"\n",
                "must be 15 lowercase hexadecimal characters"},
        BadCase{kLinks + "[sys]\nsmaato_ad_space_id = \"1234567a\"\n", "must be 8 digits"},
        BadCase{kLinks + "[sys]\nsmaato_publisher_id = 123456789\n",
                "key sys.smaato_publisher_id is not a text"},
        BadCase{kLinks + "[sys]\nprobe_address = \"file:///etc/passwd\"\n",
                "key sys.probe_address must be an http:// or https:// address"},
        BadCase{kLinks + "[sys]\nadmob_bannner_id = \"x\"\n",
                ":6:1: unknown key sys.admob_bannner_id"},
        BadCase{"sys = 3\n" + kLinks, "sys is not a table"}));

TEST_F(ConfigTest, ShareSettingsAreReadPerLanguageCaseAndKeepTheShippedValuesWhenAbsent) {
    const auto shipped = mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml").share;
    const mayday::ShareSettings defaults;
    // The built-in values are those the file ships, so a run without the table shares alike.
    EXPECT_EQ(shipped.mailSubject.zhTW, defaults.mailSubject.zhTW);
    EXPECT_EQ(shipped.genericMessage.other, defaults.genericMessage.other);
    EXPECT_EQ(shipped.appStoreSina, defaults.appStoreSina);
    EXPECT_EQ(shipped.androidPackagePrefix, defaults.androidPackagePrefix);

    auto c = mayday::Config::load(
        write(kLinks + "[share]\nmail_subject_zh_tw = \"T\"\nweibo_message_other = \"W\"\n"
                       "store_appstore_gmail = \"https://s.example/g\"\n"
                       "android_package_prefix = \"air.x.\"\n"));
    EXPECT_EQ(c.share.mailSubject.forLanguage("zh-TW"), "T");
    EXPECT_EQ(c.share.weiboMessage.forLanguage("fr"), "W");
    EXPECT_EQ(c.share.appStoreGmail, "https://s.example/g");
    EXPECT_EQ(c.share.androidPackagePrefix, "air.x.");
    EXPECT_EQ(c.share.mailSubject.zhCN, defaults.mailSubject.zhCN);
}

INSTANTIATE_TEST_SUITE_P(
    ShareSettings, BadConfigTest,
    ::testing::Values(
        BadCase{kLinks + "[share]\nstore_amazon_gmail = \"javascript:alert(1)\"\n",
                "key share.store_amazon_gmail must be an http:// or https:// address"},
        BadCase{kLinks + "[share]\ngeneric_title_zh_tw = \"x\"\n",
                "unknown key share.generic_title_zh_tw"},
        BadCase{kLinks + "[share]\nmail_message_other = 3\n",
                "key share.mail_message_other is not a text"}));

TEST_F(ConfigTest, AMissingFileIsAnError) {
    auto path = (dir / "absent.toml").string();
    EXPECT_THROW(mayday::Config::load(path), mayday::ConfigError);
}

}  // namespace

namespace {

// The reveal is on unless the file turns it off; the shipped file keeps it on.
TEST_F(ConfigTest, TheHotspotRevealIsOnUnlessTurnedOff) {
    EXPECT_TRUE(mayday::Config::load(MAYDAY_SOURCE_DIR "/config/mayday.toml").aids.hotspotReveal);
    EXPECT_TRUE(mayday::Config::load(write(kLinks)).aids.hotspotReveal);
    EXPECT_FALSE(mayday::Config::load(write(kLinks + "[aids]\nhotspot_reveal = false\n"))
                     .aids.hotspotReveal);
}

INSTANTIATE_TEST_SUITE_P(AidSettings, BadConfigTest,
                         ::testing::Values(BadCase{kLinks + "[aids]\nhotspot_reveal = \"no\"\n",
                                                   "key aids.hotspot_reveal must be true or false"},
                                           BadCase{kLinks + "[aids]\nhotspot_reveals = false\n",
                                                   "unknown key aids.hotspot_reveals"},
                                           BadCase{"aids = 1\n" + kLinks, "aids is not a table"}));

}  // namespace
