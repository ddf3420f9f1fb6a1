#pragma once

#include <string>

#include "base/Config.h"

namespace mobile {

// The ad identifiers of this build, from the configuration's [ads] table. Where a network
// has one value for iOS and one for the rest, the getters choose by the device profile's iOS
// test (on every profile the maker text contains "iOS" exactly when it is true).
class SYS {
  public:
    SYS() = delete;

    // Called once at start-up with the configuration's values; a run without it (and a
    // reset, with the defaults) has every identifier empty.
    static void configure(const mayday::AdSettings& ads) { run() = ads; }
    static const mayday::AdSettings& settings() { return run(); }

    // Whether the platform is iOS; false while no platform is published.
    static bool isIOS();

    static std::string getInmobiAppID();
    static std::string admobBannerID();
    static std::string admobInterstitialID();

  private:
    // The current session's copy (defined with mayday::Session).
    static mayday::AdSettings& run();
};

}  // namespace mobile
