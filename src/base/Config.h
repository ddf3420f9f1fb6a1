#pragma once

#include <stdexcept>
#include <string>

namespace mayday {

// A setting that is missing or malformed; the message names the file and the key. main turns
// it into a start-up error (exit status 1).
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The walkthrough link's parts: the page address, the site tag and the game's short name.
struct LinkSettings {
    std::string helplink;
    std::string hostsite;
    std::string gamename;
};

// The identifiers of the ad networks and the connectivity probe, one value per setting of
// the [sys] table (an absent key leaves its value empty: that network then serves nothing).
// Where a network has a value for iOS and one for the other systems, the iOS one ends in _ios.
struct AdSettings {
    std::string inmobiAppId, inmobiAppIdIos;
    std::string admobBannerId, admobBannerIdIos;
    std::string admobInterstitialId, admobInterstitialIdIos;
    // The AdsMogo app keys the game passes, and the defaults of the markets "en" and "cn".
    std::string mogoIphoneKey, mogoIpadKey;
    std::string mogoEnIphoneKey, mogoEnIpadKey, mogoCnIphoneKey, mogoCnIpadKey;
    std::string mogoAndroidKey;
    // The Android multi-network bridge: its InMobi app id, AdMob publisher id, Smaato ids.
    std::string multinetInmobiAppId, multinetAdmobPublisherId;
    std::string smaatoPublisherId, smaatoAdSpaceId;
    // The native AdMob banner's default test ids.
    std::string admobTestIdAndroid, admobTestIdIos;
    // The page the connectivity check reaches for.
    std::string probeAddress;
};

// The simulated game services of a test build ([gameservices]; every key may be left out):
// whether the Game Center sign-in fails, and the player it signs in.
struct GameServiceSettings {
    bool signInFails = false;
    std::string playerAlias = "Player";
    std::string playerId = "G:1000000001";
};

// The hub's sharing and engagement texts and addresses, from the [share] table; an absent key
// keeps the value shipped in config/mayday.toml. Texts come per language case: "zh-CN",
// "zh-TW" and every other code ("other").
struct ShareSettings {
    struct Cases {
        std::string zhCN, zhTW, other;
        const std::string& forLanguage(const std::string& code) const {
            return code == "zh-CN" ? zhCN : code == "zh-TW" ? zhTW : other;
        }
    };
    Cases mailSubject{"来玩这个逃脱游戏吧", "來玩這個逃脫遊戲吧", "来玩这个逃脱游戏吧"};
    Cases mailMessage{"我在玩《求救》，你能逃出这艘船吗？", "我在玩《求救》，你能逃出這艘船嗎？",
                      "我在玩《求救》，你能逃出这艘船吗？"};
    Cases facebookMessage{"我在玩《求救》，快来试试！", "我在玩《求救》，快來試試！",
                          "我在玩《求救》，快来试试！"};
    Cases twitterMessage{"我在玩《求救》，快来试试！", "我在玩《求救》，快來試試！",
                         "我在玩《求救》，快来试试！"};
    Cases weiboMessage{"我在玩《求救》，快来试试！", "我在玩《求救》，快來試試！",
                       "我在玩《求救》，快来试试！"};
    // The generic share knows only "zh-CN" and the rest: zhTW is unused.
    Cases genericTitle{"求救", "", "求救"};
    Cases genericMessage{"我在玩《求救》，快来试试！", "", "我在玩《求救》，快来试试！"};
    // The store pages of the maker's apps: Amazon Appstore listings for the accounts
    // "orrinVale" and "gmail", App Store developer pages for the accounts "gmail" and "sina".
    std::string amazonOrrinVale =
        "https://www.amazon.com/gp/mas/dl/android?p=com.orrinvale&showAll=1";
    std::string amazonGmail =
        "https://www.amazon.com/gp/mas/dl/android?p=com.orrinvale.gm&showAll=1";
    std::string appStoreGmail = "https://apps.apple.com/developer/id100000001";
    std::string appStoreSina = "https://apps.apple.com/developer/id100000002";
    // Put before the rating prompt's app id on Android.
    std::string androidPackagePrefix = "air.com.orrinvale.";
};

// The player aids ([aids]; every key may be left out): whether holding Space (or two fingers)
// outlines what answers a click.
struct AidSettings {
    bool hotspotReveal = true;
};

// The game's own settings, read once at start-up from the configuration file.
struct Config {
    LinkSettings links;
    AdSettings ads;
    GameServiceSettings gameServices;
    ShareSettings share;
    AidSettings aids;

    // Throws ConfigError when the file cannot be read or parsed, or a key is missing or has
    // the wrong form.
    static Config load(const std::string& path);
};

}  // namespace mayday
