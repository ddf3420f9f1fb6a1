#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "log/DebugLog.h"
#include "system/Browser.h"

namespace fs = std::filesystem;

namespace {

struct BrowserFixture : ::testing::Test {
    fs::path dir;
    fs::path out;
    rt::Trace trace;
    std::vector<std::string> lines;

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dir = fs::path(::testing::TempDir()) / ("browser-" + std::to_string(getpid()));
        fs::create_directories(dir);
        out = dir / "opened.txt";
        // A stand-in opener that records its arguments, one per line.
        fs::path opener = dir / "opener";
        // The script writes to a temporary name and then renames it, so once the output file
        // exists it is complete and waitForOutput cannot read half of it.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << out.string() << ".tmp\"\nmv \"" << out.string() << ".tmp\" \""
                              << out.string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        trace.setObserver([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string waitForOutput() {
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Children of this process: all of them, or only those that have ended but were not reaped.
    static int children(bool endedOnly) {
        int n = 0;
        DIR* d = opendir("/proc");
        while (dirent* e = readdir(d)) {
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            int ppid = 0;
            rest >> state >> ppid;
            if (ppid == getpid() && (!endedOnly || state == 'Z')) ++n;
        }
        closedir(d);
        return n;
    }
    static int zombies() { return children(true); }
    // Waits until every program this process started has ended and been reaped: an opener
    // started by mistake has written what it writes by then, however slow the machine.
    static bool childrenGone() {
        for (int i = 0; i < 3000; ++i) {
            if (children(false) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(BrowserFixture, HeadlessOnlyTraces) {
    rt::Browser b(trace);
    b.setOpener((dir / "opener").string());
    EXPECT_FALSE(b.open("https://example.org/a?b=\"c\"", "_blank"));
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{R"(browser.open "https://example.org/a?b=\"c\"" "_blank")"}));
    ASSERT_TRUE(childrenGone());
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(BrowserFixture, LaunchingPassesTheAddressAsOneArgumentAndLeavesNoZombie) {
    rt::Browser b(trace);
    b.setLaunching(true);
    b.setOpener((dir / "opener").string());
    // If a shell read this address it would run the substitution and split at the semicolon. The
    // script prints one line per argument, so a single line equal to the address shows it arrived
    // whole.
    const std::string address = "https://example.org/?a=1&b=$(touch pwned); echo 'x' `id`";
    EXPECT_TRUE(b.open(address, "_self"));
    EXPECT_EQ(waitForOutput(), address + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    // The output file appears before the script has exited and been reaped, so a zombie may show
    // up briefly; the loop waits for the count to reach zero.
    int z = 1;
    for (int i = 0; i < 500 && (z = zombies()) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(z, 0);
    ASSERT_EQ(lines.size(), 1u);
}

TEST_F(BrowserFixture, RefusesWhatTheOpenerWouldTakeForAnOption) {
    rt::Browser b(trace);
    b.setLaunching(true);
    b.setOpener((dir / "opener").string());
    rt::DebugLog::Capture log;
    EXPECT_FALSE(b.open("--help", "_blank"));
    // A program that cannot be started has to make open return false with a warning, not fail
    // unnoticed in the child.
    b.setOpener("no-such-opener-program");
    EXPECT_FALSE(b.open("https://example.org", "_blank"));
    EXPECT_EQ(lines.size(), 2u);  // both calls are traced all the same
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{
                  R"(mayday: not opening "--help": not an address)",
                  R"(mayday: cannot start no-such-opener-program to open "https://example.org")"}));
}

// The opener would get the address only up to a NUL, while the trace shows all of it: an
// address with a control character is opened not at all, and traced as it is.
TEST_F(BrowserFixture, RefusesAnAddressWithAControlCharacter) {
    rt::Browser b(trace);
    b.setLaunching(true);
    b.setOpener((dir / "opener").string());
    rt::DebugLog::Capture log;
    for (const std::string& address :
         {std::string("https://a.example/\0evil", 23), std::string("https://a.example/\nx"),
          std::string("https://a.example/\x7f")})
        EXPECT_FALSE(b.open(address, "_blank")) << rt::quoteText(address);
    EXPECT_EQ(lines,
              (std::vector<std::string>{R"(browser.open "https://a.example/\x00evil" "_blank")",
                                        R"(browser.open "https://a.example/\nx" "_blank")",
                                        R"(browser.open "https://a.example/\x7f" "_blank")"}));
    EXPECT_EQ(log.warnings().size(), 3u);
    ASSERT_TRUE(childrenGone());
    EXPECT_FALSE(fs::exists(out));
}

// Every way an open can fail reaches the open's own `failed` and then the platform's
// handler, once, on the caller's thread: at once when the opener cannot start or the address
// is refused, later (from deliverFailures) when the opener ends with a failure, as xdg-open
// does when it finds no browser. An opener that succeeds reports nothing.
TEST_F(BrowserFixture, FailuresAreReportedOnceToTheCallerAndThePlatform) {
    fs::path noBrowser = dir / "no-browser";
    std::ofstream(noBrowser) << "#!/bin/sh\nexit 3\n";
    fs::permissions(noBrowser, fs::perms::owner_all);
    struct Case {
        const char* what;
        std::string opener;
        std::string address;
        bool started;
        int failures;
    };
    const std::vector<Case> cases = {
        {"no opener", "no-such-opener-program", "https://example.org", false, 1},
        {"refused address", (dir / "opener").string(), "-x", false, 1},
        {"opener finds no browser", noBrowser.string(), "https://example.org", true, 1},
        {"opener succeeds", (dir / "opener").string(), "https://example.org", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DebugLog::Capture log;
        rt::Browser b(trace);
        b.setLaunching(true);
        b.setOpener(c.opener);
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::string> heard;
        b.setFailureHandler([&](const std::string& address) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            heard.push_back("platform " + address);
        });
        EXPECT_EQ(b.open(c.address, "_blank", [&] { heard.push_back("caller"); }), c.started);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (b.awaiting() && std::chrono::steady_clock::now() < deadline) {
            b.deliverFailures();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(b.awaiting());
        std::vector<std::string> expected;
        for (int i = 0; i < c.failures; ++i) expected = {"caller", "platform " + c.address};
        EXPECT_EQ(heard, expected);
        EXPECT_FALSE(b.deliverFailures()) << "reported once";
    }
}

}  // namespace
