/*
 * Pins down the text form of script lines in both directions. A table maps lines to their
 * canonical text, to silence or to an error; a round trip over byte values shows that the written
 * form loses nothing; a last test looks at the kinds of the parsed arguments. The tests build no
 * runtime: they hand strings to rt::parseScriptLine and examine the command and the error it
 * returns, so rules that depend on live state, such as the frame rate, play no part here.
 */
#include <gtest/gtest.h>

#include "backend/headless/ScriptCommand.h"
#include "log/Trace.h"

namespace {

// Each line parses to the canonical command text, to nothing (""), or to an error containing
// the expected words (marked with a leading "!").
TEST(ScriptCommandTest, LinesParseToCommandsOrErrors) {
    using namespace std::string_literals;
    // The line is a std::string because some rows hold a NUL byte: built from a plain literal,
    // "tick\0" would end at the NUL and parse as a valid tick. The expected texts hold no NUL, so
    // a C string is enough for them.
    struct Case {
        std::string line;
        const char* expect;
    };
    // A day is 86400000 milliseconds and is itself allowed, while half a millisecond more is
    // refused. The parser caps a tick count at the same number whatever the frame rate. The number
    // of arguments decides how a pointer target is read: "click 10" has one, so it is a path,
    // while "click 10 y" has two, which must both be numbers.
    const Case cases[] = {
        {"", ""},
        {"   \t ", ""},
        {"# a comment", ""},
        {"   # indented comment", ""},
        {"tick", "tick 1"},
        {"tick 12", "tick 12"},
        {"tick 0", "tick 0"},
        {"tick -1", "!whole number"},
        {"tick 1.5", "!whole number"},
        {"tick x", "!whole number"},
        {"tick 1 2", "!at most one"},
        {"wait 250", "wait 250"},
        {"wait 12.5", "wait 12.5"},
        {"wait", "!milliseconds"},
        {"wait -5", "!milliseconds"},
        {"wait nan", "!milliseconds"},
        {"wait inf", "!milliseconds"},
        {"wait 86400000", "wait 86400000"},
        {"wait 86400000.5", "!at most a day"},
        {"wait 1000000000000", "!at most a day"},
        {"tick 86400000", "tick 86400000"},
        {"tick 86400001", "!at most a day"},
        {"tick 1000000000", "!at most a day"},
        {"click menu.playBtn", "click menu.playBtn"},
        {"click @stage.pad.up", "click @stage.pad.up"},
        {"click game.views.#2", "click game.views.#2"},
        {"click 10 20.5", "click 10 20.5"},
        {"click -3 4", "click -3 4"},
        {"click menu..playBtn", "!not a path"},
        {"click .menu", "!not a path"},
        {"click menu.", "!not a path"},
        {"click a.@stage", "!not a path"},
        {"click \"menu\"", "!not a path"},
        {"click 10", "click 10"},
        {"click 10 y", "!two numbers"},
        {"click", "!a path or two numbers"},
        {"click 1 2 3", "!a path or two numbers"},
        {"move logo", "move logo"},
        {"move 1 2", "move 1 2"},
        {"down 5 6", "down 5 6"},
        {"up 5 6", "up 5 6"},
        {"down 5", "down 5"},
        {"up a b", "!two numbers"},
        {"down @stage.arrowPad.upBtn", "down @stage.arrowPad.upBtn"},
        {"up panel.btn", "up panel.btn"},
        {"up panel..btn", "!not a path"},
        {"down", "!a path or two numbers"},
        {"key back", "key back"},
        {"key home", "key home"},
        {"key a", "key a"},
        {"key warp", "!unknown key \"warp\""},
        {"key", "!key name"},
        {"deactivate", "deactivate"},
        {"activate", "activate"},
        {"activate now", "!no arguments"},
        {"exit-request", "exit-request"},
        {"time", "time"},
        {"dialog 0", "dialog 0"},
        {"dialog 1", "dialog 1"},
        {"dialog -1", "!button position"},
        {"dialog", "!button position"},
        {"net on", "net on"},
        {"net off", "net off"},
        {"net maybe", "!on or off"},
        {"hub isIOS", "hub isIOS"},
        {R"(hub show_ad_at 2016 1 1)", "hub show_ad_at 2016 1 1"},
        {R"(hub log "a \"quoted\" text" true false none fn:done -2.5)",
         R"(hub log "a \"quoted\" text" true false none fn:done -2.5)"},
        {R"(hub log "two words")", R"(hub log "two words")"},
        {R"(hub log "line\nbreak")", R"(hub log "line\nbreak")"},
        {"hub log word", "!not a literal: \"word\""},
        {"hub log fn:", "!not a literal"},
        {R"(hub log "open)", "!closing quote"},
        {R"(hub log "a"b)", "!followed by a blank"},
        {R"(hub log "\q")", "!unknown escape"},
        // Every escape the written-back form uses reads back.
        {R"(hub log "tab\there\r")", R"(hub log "tab\there\r")"},
        {R"(hub log "bell\x07 \x7F\x1b")", R"(hub log "bell\x07 \x7f\x1b")"},
        {R"(hub log "\x4")", "!two hexadecimal digits"},
        {R"(hub log "\xg0")", "!two hexadecimal digits"},
        {R"(hub log "\x00")", "!NUL"},
        {"hub", "!operation name"},
        {"hub 3x", "!not an operation name"},
        {"screenshot", "screenshot"},
        {"screenshot out/menu.png", "screenshot \"out/menu.png\""},
        {R"(screenshot "with space.png")", R"(screenshot "with space.png")"},
        {"screenshot a b", "!at most one"},
        {"dump", "dump"},
        {"dump game.gui", "dump game.gui"},
        {"dump @stage", "dump @stage"},
        {"dump @root", "dump @root"},
        {"dump a b", "!at most one"},
        {"jump 4", "!unknown command \"jump\""},
        {"Tick", "!unknown command \"Tick\""},
        {"\"tick\"", "!start with a command"},
        {"hub log \"a\0b\""s, "!NUL"},
        {"screenshot \"shot\0.png\""s, "!NUL"},
        {"tick\0"s, "!NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto p = rt::parseScriptLine(c.line);
        std::string expect = c.expect;
        // The marker is cut off and the rest needs only to occur somewhere in the error: "!NUL"
        // looks for "NUL". Rewording a message around these words keeps the row passing.
        if (!expect.empty() && expect[0] == '!') {
            EXPECT_FALSE(p.command);
            EXPECT_NE(p.error.find(expect.substr(1)), std::string::npos) << p.error;
        } else if (expect.empty()) {
            // A blank line or a comment gives neither a command nor an error, so a missing command
            // alone does not mean failure; a caller has to look at the error text too.
            EXPECT_FALSE(p.command);
            EXPECT_EQ(p.error, "");
        } else {
            // ASSERT guards the dereference below. It leaves the whole test, so the rows after a
            // failing one are not checked, whereas a failed EXPECT lets the table go on.
            ASSERT_TRUE(p.command) << p.error;
            EXPECT_EQ(p.command->text(), expect);
        }
    }
}

// A command written back parses to the same command, whatever bytes its texts hold: each byte
// but NUL (which no line may hold) in a text, and a text of them all.
TEST(ScriptCommandTest, WrittenBackCommandsReadBackTheSame) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::vector<std::string> texts{all};
    // Gives 256 texts with the one above. The brackets keep the byte off the edges of the text, so
    // one that is dropped or swallows its neighbour changes the result visibly.
    for (int b = 1; b < 256; ++b) texts.push_back(std::string("<") + static_cast<char>(b) + ">");
    for (const auto& text : texts) {
        // quoteText adds the quotes and escapes; without it a quote, a backslash or a line break
        // in the text would be read as syntax.
        auto first = rt::parseScriptLine("hub log " + rt::quoteText(text));
        ASSERT_TRUE(first.command) << first.error;
        ASSERT_EQ(first.command->args.size(), 1u);
        // Checked against the source text, not just against the second parse: two parses could
        // agree on the same wrong value.
        EXPECT_EQ(*first.command->args[0].text(), text);
        auto again = rt::parseScriptLine(first.command->text());
        ASSERT_TRUE(again.command) << first.command->text() << ": " << again.error;
        EXPECT_EQ(again.command->text(), first.command->text());
        EXPECT_EQ(*again.command->args[0].text(), text);
    }
}

// Quotes decide the kind: 3 is a number, "3" a text. Each accessor is dereferenced directly, so a
// value of the wrong kind would break the test at that point.
TEST(ScriptCommandTest, ParsedValuesKeepTheirKinds) {
    auto p = rt::parseScriptLine(R"(hub op 3 "3" true none fn:cb)");
    ASSERT_TRUE(p.command);
    // Refers into p, which must stay alive and unchanged while the arguments are read.
    const auto& a = p.command->args;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(*a[0].number(), 3);
    EXPECT_EQ(*a[1].text(), "3");
    EXPECT_EQ(*a[2].flag(), true);
    EXPECT_TRUE(a[3].isNone());
    EXPECT_EQ(a[4].function()->label, "cb");
    auto k = rt::parseScriptLine("key back");
    // Key names ignore case, unlike command words: the table above refuses "Tick".
    EXPECT_EQ(k.command->keyCode, rt::parseScriptLine("key BACK").command->keyCode);
}

}  // namespace
