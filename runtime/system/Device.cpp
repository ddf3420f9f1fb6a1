/*
 * Builds device descriptions from fixed profiles, plus one filled in from uname at run time. Each
 * construction reads the date once, so it stays put past midnight until setDate changes it. The OS
 * text is more than a label: the platform tests search it through osHas, so rewording a profile
 * can change their answers.
 */
#include "system/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>

namespace rt {

// Dereferences the lookup unchecked, so the "desktop" profile must exist. There is no recursion,
// because profile builds through the private constructor.
Device::Device() : Device(*profile("desktop")) {}

Device::Device(std::string name, std::string os, std::string manufacturer, int w, int h, double dpi)
    : name_(std::move(name)),
      os_(std::move(os)),
      manufacturer_(std::move(manufacturer)),
      screenWidth_(w),
      screenHeight_(h),
      dpi_(dpi),
      date_(Date::today()) {}

// Kept in step by hand with the chain of names in profile.
const std::vector<std::string>& Device::profileNames() {
    static const std::vector<std::string> names = {"desktop", "android", "iphone",
                                                   "iphone5", "ipad",    "host"};
    return names;
}

std::optional<Device> Device::profile(std::string_view name) {
    // The maker text names the runtime and the OS, as a platform runtime reports it; the iOS
    // profiles' maker texts contain "iOS". Phone and tablet resolutions are portrait.
    if (name == "desktop") return Device("desktop", "Windows 7", "Mayday Windows", 1920, 1080, 96);
    if (name == "android")
        return Device("android", "Linux 3.4.0-perf-g7ce11cd", "Mayday Android", 720, 1280, 320);
    if (name == "iphone")
        return Device("iphone", "iPhone OS 6.1.3 iPhone4,1", "Mayday iOS", 640, 960, 326);
    if (name == "iphone5")
        return Device("iphone5", "iPhone OS 6.1.4 iPhone5,2", "Mayday iOS", 640, 1136, 326);
    if (name == "ipad")
        return Device("ipad", "iPhone OS 6.1.3 iPad3,4", "Mayday iOS", 1536, 2048, 264);
    if (name == "host") {
        // This machine as it describes itself, e.g. "Linux 6.1.0-18-amd64", "Mayday Linux".
        std::string sys = "Unknown", release;
        utsname u{};
        if (uname(&u) == 0) {
            sys = u.sysname;
            release = u.release;
        }
        // When uname fails, this gives "Unknown" and "Mayday Unknown".
        return Device("host", release.empty() ? sys : sys + " " + release, "Mayday " + sys, 1920,
                      1080, 96);
    }
    return std::nullopt;
}

// Only the OS text is lower-cased, so `part` must already be lower case. "iPad3,4" matches both
// "ip" and "ipad".
bool Device::osHas(std::string_view part) const {
    std::string os = os_;
    std::transform(os.begin(), os.end(), os.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return os.find(part) != std::string::npos;
}

// Explicit ranges keep the answer independent of the C locale: "pt-BR" passes, "en.UTF-8" fails on
// the dot.
bool Device::validLanguage(std::string_view code) {
    if (code.size() < 2 || code.size() > 35) return false;
    for (char c : code) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace rt
