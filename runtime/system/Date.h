#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A calendar day of the device clock.
struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD" naming a real calendar day; nullopt otherwise.
    static std::optional<Date> parse(std::string_view text);
    // Today in this machine's local time.
    static Date today();
    std::string text() const;

    auto operator<=>(const Date&) const = default;
};

}  // namespace rt
