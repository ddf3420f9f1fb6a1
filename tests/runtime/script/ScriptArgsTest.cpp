/*
 * Checks how the arguments of a script call are read by position. A getter gives the value or
 * throws a ScriptRefusal whose message counts positions from 1, while the getters with a fallback
 * use it for an absent or none argument but still refuse a wrong kind. ScriptArgs is built from
 * the values and the largest number of them allowed, and refuses a longer list at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/ScriptArgs.h"
#include "script/ScriptHooks.h"

namespace {

using rt::ScriptArgs;
using rt::ScriptValue;

ScriptValue none() {
    return ScriptValue{ScriptValue::None{}};
}

// The second member stays null, as the tests compare only the label and the printed form.
ScriptValue fn(const std::string& label) {
    return ScriptValue{rt::ScriptFunction{label, nullptr}};
}

// Turns the outcome of a read into text to compare: the refusal's message, or "(accepted)" when
// nothing was thrown. Other exceptions pass through and fail the test.
std::string refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const rt::ScriptRefusal& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(ScriptArgs, WrongArgumentsAreRefusedNamingTheirPosition) {
    // 3e9 is a number but above 2147483647, so integerOr refuses argument 5 for its range, not its
    // kind.
    const std::vector<ScriptValue> args{ScriptValue{1.0}, ScriptValue{std::string("a")},
                                        ScriptValue{true}, none(), ScriptValue{3e9}};
    const ScriptArgs r(args, 5);
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // Index 5 is past the five values, so text(5) is refused as argument 6 just like a wrong kind.
    // In the last case the constructor itself refuses, with five values against a limit of 4.
    const std::vector<Case> cases{
        {[&] { r.text(0); }, "argument 1 must be a text"},
        {[&] { r.text(5); }, "argument 6 must be a text"},
        {[&] { r.flag(1); }, "argument 2 must be true or false"},
        {[&] { r.flagOr(0, true); }, "argument 1 must be true or false"},
        {[&] { r.number(2); }, "argument 3 must be a number"},
        {[&] { r.numberOr(1, 0); }, "argument 2 must be a number"},
        {[&] { r.integerOr(4, 0); }, "argument 5 must be a number from -2147483648 to 2147483647"},
        {[&] { r.functionOrNone(0); }, "argument 1 must be fn:LABEL or none"},
        {[&] { ScriptArgs(args, 4); }, "takes at most 4 arguments"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.read), c.message);
}

TEST(ScriptArgs, AbsentAndNoneTakeTheFallback) {
    const std::vector<ScriptValue> args{none()};
    const ScriptArgs r(args, 2);
    // Index 0 holds none and index 1 lies past the end of the list; both must read alike.
    for (std::size_t i : {0u, 1u}) {
        EXPECT_TRUE(r.absent(i));
        EXPECT_EQ(r.textOr(i, "x"), "x");
        EXPECT_EQ(r.optionalText(i), std::nullopt);
        EXPECT_FALSE(r.flagOr(i, false));
        EXPECT_EQ(r.integerOr(i, 7), 7);
        EXPECT_EQ(r.functionOrNone(i), nullptr);
    }
    EXPECT_EQ(refusal([&] { r.text(0); }), "argument 1 must be a text");
}

TEST(ScriptArgs, IntegersUpToEitherEndOfAnIntAndNoFurther) {
    // A fraction does not push a value out of range: 2147483647.9 reads as 2147483647 and
    // -2147483648.9 as -2147483648, while the next whole numbers on either side are refused.
    const std::vector<ScriptValue> args{ScriptValue{2147483647.9}, ScriptValue{-2147483648.9},
                                        ScriptValue{2147483648.0}, ScriptValue{-2147483649.0}};
    const ScriptArgs r(args, 4);
    EXPECT_EQ(r.integerOr(0, 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(r.integerOr(1, 0), -2147483647 - 1);
    EXPECT_NE(refusal([&] { r.integerOr(2, 0); }), "(accepted)");
    EXPECT_NE(refusal([&] { r.integerOr(3, 0); }), "(accepted)");
}

TEST(ScriptArgs, AnyTextWritesEachKindAsTheHubsLogDoes) {
    const std::vector<ScriptValue> args{ScriptValue{std::string("t")}, ScriptValue{2.5},
                                        ScriptValue{false}, none(), fn("done")};
    const ScriptArgs r(args, 5);
    // One entry more than there are values: index 5 is past the end and reads "undefined", whereas
    // none at index 3 reads "null". The function's label does not appear in its text.
    const std::vector<std::string> expected{
        "t", "2.5", "false", "null", "function Function() {}", "undefined"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.anyText(i), expected[i]) << i;
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(r.functionOrNone(4), nullptr);
    EXPECT_EQ(r.functionOrNone(4)->label, "done");
}

}  // namespace
