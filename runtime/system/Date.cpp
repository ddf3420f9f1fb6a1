/*
 * Converts between calendar days and fixed-width YYYY-MM-DD text, and reads the local day from the
 * system clock.
 */
#include "system/Date.h"

#include <cstdio>
#include <ctime>

namespace rt {

namespace {

bool leap(int y) {
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

bool digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

std::optional<Date> Date::parse(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto ys = t.substr(0, 4), ms = t.substr(5, 2), ds = t.substr(8, 2);
    if (!digits(ys) || !digits(ms) || !digits(ds)) return std::nullopt;
    Date d{number(ys), number(ms), number(ds)};
    // The month range is tested before daysIn, which indexes its table with m - 1 and so needs
    // 1..12.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

Date Date::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, while tm_mday already starts at 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Date::text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace rt
