#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/Date.h"

namespace rt {

// The system description a device reports: OS text, maker text, screen resolution (as the
// platform reports it: portrait on phones and tablets), density, user-interface language and
// the clock's date. The simulated profiles answer the game's platform tests (OS substrings,
// resolution products) exactly as the real devices would.
class Device {
  public:
    // The desktop profile, language "en", today's date.
    Device();

    // desktop, android, iphone, iphone5, ipad, host; in that order.
    static const std::vector<std::string>& profileNames();
    // The named profile (language "en", today's date), or nullopt for an unknown name.
    static std::optional<Device> profile(std::string_view name);

    const std::string& name() const { return name_; }
    const std::string& os() const { return os_; }
    const std::string& manufacturer() const { return manufacturer_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    double dpi() const { return dpi_; }
    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }
    const Date& date() const { return date_; }
    void setDate(Date d) { date_ = d; }

    // The platform tests every part of the program asks: the lower-cased OS text contains
    // "ip" (iOS), "ipad", "linux" (Android) or "win" (the desktop build). On every profile the
    // iOS test agrees with the maker text containing "iOS".
    bool isIos() const { return osHas("ip"); }
    bool isIpad() const { return osHas("ipad"); }
    bool isAndroid() const { return osHas("linux"); }
    bool isWindows() const { return osHas("win"); }

    // A language code as a platform reports it: letters, digits and '-' or '_', 2 to 35 long.
    static bool validLanguage(std::string_view code);

  private:
    bool osHas(std::string_view part) const;

    Device(std::string name, std::string os, std::string manufacturer, int w, int h, double dpi);

    std::string name_;
    std::string os_;
    std::string manufacturer_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    double dpi_ = 96;
    std::string language_ = "en";
    Date date_;
};

}  // namespace rt
