#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "system/FromChars.h"

namespace {

constexpr double kUntouched = 12345.5;

struct Case {
    std::string text;
    std::ptrdiff_t taken;  // characters read
    std::errc ec;
    double value;  // kUntouched on an error; NAN for a NaN
};

// What from_chars does with each, written out so that the hand-made one is held to it even
// where no library can be asked.
const Case kCases[] = {
    {"0", 1, std::errc(), 0},
    {"-0", 2, std::errc(), -0.0},
    {"42", 2, std::errc(), 42},
    {"3.25", 4, std::errc(), 3.25},
    {".5", 2, std::errc(), 0.5},
    {"5.", 2, std::errc(), 5},
    {"-1.5e2", 6, std::errc(), -150},
    {"1E-2", 4, std::errc(), 0.01},
    {"2e+3", 4, std::errc(), 2000},
    {"1e", 1, std::errc(), 1},  // an exponent needs digits
    {"1e+", 1, std::errc(), 1},
    {"1.5x", 3, std::errc(), 1.5},  // stops at the first character it cannot take
    {"1,2", 1, std::errc(), 1},     // never a comma for a point
    {"0x10", 1, std::errc(), 0},    // no hex in the general format
    {"007", 3, std::errc(), 7},
    {"0.1", 3, std::errc(), 0.1},  // rounded as the compiler rounds the literal
    {"123456789012345678901234567890", 30, std::errc(), 123456789012345678901234567890.0},
    {"4.9406564584124654e-324", 23, std::errc(), 4.9406564584124654e-324},  // smallest subnormal
    {"1.7976931348623157e308", 22, std::errc(), 1.7976931348623157e308},
    {"inf", 3, std::errc(), HUGE_VAL},
    {"-Infinity", 9, std::errc(), -HUGE_VAL},
    {"infinit", 3, std::errc(), HUGE_VAL},
    {"nan", 3, std::errc(), NAN},
    {"NaN(x_1)", 8, std::errc(), NAN},
    {"nan(", 3, std::errc(), NAN},  // an open parenthesis is not taken
    {"nan(a b)", 3, std::errc(), NAN},
    {"1e400", 5, std::errc::result_out_of_range, kUntouched},
    {"-1e400", 6, std::errc::result_out_of_range, kUntouched},
    {"1e-400", 6, std::errc::result_out_of_range, kUntouched},
    {"0e-400", 6, std::errc(), 0},  // zero is no underflow
    {"", 0, std::errc::invalid_argument, kUntouched},
    {"-", 0, std::errc::invalid_argument, kUntouched},
    {".", 0, std::errc::invalid_argument, kUntouched},
    {"+1", 0, std::errc::invalid_argument, kUntouched},  // no plus sign
    {" 1", 0, std::errc::invalid_argument, kUntouched},  // no leading blank
    {"e5", 0, std::errc::invalid_argument, kUntouched},
    {"--1", 0, std::errc::invalid_argument, kUntouched},
};

void expectSame(double expected, double actual, const std::string& text) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << text;
        return;
    }
    EXPECT_EQ(expected, actual) << text;
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << text;
}

TEST(FromCharsTest, ByHandReadsEachCaseAsWrittenOut) {
    for (const auto& c : kCases) {
        double v = kUntouched;
        auto [end, ec] = rt::fromCharsByHand(c.text.data(), c.text.data() + c.text.size(), v);
        EXPECT_EQ(end - c.text.data(), c.taken) << c.text;
        EXPECT_EQ(ec, c.ec) << c.text;
        expectSame(c.value, v, c.text);
    }
}

TEST(FromCharsTest, ByHandAgreesWithTheLibraryWhereThereIsOne) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    for (const auto& c : kCases) {
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        double mine = kUntouched, theirs = kUntouched;
        auto a = rt::fromCharsByHand(first, last, mine);
        auto b = std::from_chars(first, last, theirs);
        EXPECT_EQ(a.ptr, b.ptr) << c.text;
        EXPECT_EQ(a.ec, b.ec) << c.text;
        expectSame(theirs, mine, c.text);
    }
#else
    GTEST_SKIP() << "this standard library has no floating-point from_chars";
#endif
}

// The end is the end: nothing past it is read, even a digit in the same buffer.
TEST(FromCharsTest, ReadsNoFurtherThanTheEndGiven) {
    const char text[] = "12.5e3";
    for (std::size_t n = 0; n <= std::strlen(text); ++n) {
        double v = kUntouched;
        auto [end, ec] = rt::fromCharsByHand(text, text + n, v);
        EXPECT_LE(end, text + n) << n;
        const char* prefixes[] = {"", "1", "12", "12.", "12.5", "12.5", "12.5e3"};
        double expected = n == 0 ? kUntouched : std::strtod(prefixes[n], nullptr);
        EXPECT_EQ(v, expected) << n;
        EXPECT_EQ(ec, n == 0 ? std::errc::invalid_argument : std::errc()) << n;
    }
}

}  // namespace
