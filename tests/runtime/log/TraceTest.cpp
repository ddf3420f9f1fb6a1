/*
 * Checks how texts with control characters are made to fit on one line, in quoted trace arguments
 * and in the console's file. The trace is read through an observer, the console by ending its life
 * and reading the file back.
 */
#include "log/Trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "log/Console.h"

namespace {

namespace fs = std::filesystem;

struct EscapeCase {
    std::string text;
    std::string quoted;
};

// Every control character is escaped, so a text is always one line and shows what it holds.
TEST(Trace, TextsEscapeQuotesBackslashesAndEveryControlCharacter) {
    // \n, \r and \t get short forms, other control bytes \x and two hex digits. The length 7 keeps
    // the text past its zero byte, where a plain C string would end.
    const std::vector<EscapeCase> cases{
        {"plain text", R"("plain text")"},
        {R"(say "hi" \ there)", R"("say \"hi\" \\ there")"},
        {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
        {std::string("nul\0cut", 7), R"("nul\x00cut")"},
        {"\x01\x1f\x7f", R"("\x01\x1f\x7f")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // text beyond ASCII is left as it is
    };
    for (const auto& c : cases) EXPECT_EQ(rt::quoteText(c.text), c.quoted);

    rt::Trace trace;
    std::vector<std::string> lines;
    trace.setObserver([&](const std::string& l) { lines.push_back(l); });
    trace.write("browser", "open", {std::string("a\nb\0c", 5), "_blank"});
    EXPECT_EQ(lines, std::vector<std::string>{R"(browser.open "a\nb\x00c" "_blank")"});
}

TEST(Console, FileLinesEscapeControlCharactersAndKeepTheText) {
    const fs::path path = fs::path(::testing::TempDir()) /
                          ("mayday-console-escape-" + std::to_string(getpid()) + ".txt");
    {
        rt::Console console;
        ASSERT_TRUE(console.open(path.string()));
        console.write("ERROR: two\nlines");
        console.write(std::string("nul\0here \\ \"q\"", 14));
        // text() gives the latest text unescaped; only the file's copy is changed.
        EXPECT_EQ(console.text(), std::string("nul\0here \\ \"q\"", 14));
    }
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    // Unlike quoteText(), the file leaves quotes as they are, but it doubles backslashes too.
    EXPECT_EQ(s.str(), "ERROR: two\\nlines\nnul\\x00here \\\\ \"q\"\n");
    fs::remove(path);
}

}  // namespace
