#include "log/FrameLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime.h"
#include "backend/headless/ScriptRunner.h"
#include "services/SimulatedServices.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

fs::path logPath(const char* name) {
    return fs::path(::testing::TempDir()) /
           (std::string(name) + "-" + std::to_string(getpid()) + ".log");
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Each command line is stamped once, numbered as in the script and quoted as the trace quotes;
// blank lines and comments are not commands. The stamps never go back.
TEST(FrameLog, StampsEveryScriptCommandWithItsNumber) {
    const auto path = logPath("framelog-lines");
    ASSERT_TRUE(rt::FrameLog::open(path.string()));
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt->startTicks();
    rt::ScriptRunner runner(rt);
    std::istringstream script("tick 2\n\n# a note\nwait 10\n  time\n");
    runner.run(script);
    std::string error;
    ASSERT_TRUE(rt::FrameLog::close(error)) << error;

    const auto lines = support::linesOf(support::readFile(path));
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1", "\"tick 2\""}, {"4", "\"wait 10\""}, {"5", "\"  time\""}};
    double last = 0, lastCpu = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        auto w = words(lines[i]);
        ASSERT_GE(w.size(), 5u);
        EXPECT_EQ(w[0], "line");
        EXPECT_GE(std::stod(w[1]), last);
        EXPECT_GE(std::stod(w[2]), lastCpu);
        last = std::stod(w[1]);
        lastCpu = std::stod(w[2]);
        EXPECT_EQ(w[3], expected[i].first);
        EXPECT_EQ(lines[i].substr(lines[i].find('"')), expected[i].second);
    }
    fs::remove(path);
}

// Off, nothing is written; a file that takes no bytes says so when the log is closed.
TEST(FrameLog, ClosingReportsALostLine) {
    std::string error;
    EXPECT_TRUE(rt::FrameLog::close(error));  // never opened
    EXPECT_FALSE(rt::FrameLog::on());
    rt::FrameLog::scriptLine(1, "tick");  // off: goes nowhere

    ASSERT_TRUE(rt::FrameLog::open("/dev/full"));
    rt::FrameLog::scriptLine(1, "tick");
    EXPECT_FALSE(rt::FrameLog::close(error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(rt::FrameLog::on());
}

}  // namespace
