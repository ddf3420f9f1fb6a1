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

// The game's own settings, read once at start-up from the configuration file.
struct Config {
    LinkSettings links;
    AdSettings ads;
    GameServiceSettings gameServices;

    // Throws ConfigError when the file cannot be read or parsed, or a key is missing or has
    // the wrong form.
    static Config load(const std::string& path);
};

}  // namespace mayday
