#include "system/FromChars.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace rt {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) starts with `word`, in any case.
bool startsWith(const char* p, const char* last, std::string_view word) {
    if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char w : word)
        if (lower(*p++) != w) return false;
    return true;
}

}  // namespace

std::from_chars_result fromCharsByHand(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes the parenthesis only when it closes over letters, digits and _.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }

    // Digits, an optional point and digits (at least one digit in all), and an exponent only
    // when digits follow its sign.
    const char* start = p;
    bool nonZero = false;
    int digits = 0;
    for (; p != last && isDigit(*p); ++p, ++digits) nonZero |= *p != '0';
    if (p != last && *p == '.')
        for (++p; p != last && isDigit(*p); ++p, ++digits) nonZero |= *p != '0';
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p != last && lower(*p) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }

    // strtod reads the C locale's form of what was taken above, and no further.
    std::string text(start, p);
    double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = negative ? -v : v;
    return {p, std::errc()};
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    return fromCharsByHand(first, last, value);
#endif
}

}  // namespace rt
