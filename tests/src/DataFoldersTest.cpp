#include "DataFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Program.h"

namespace {

using mayday::defaultDataFolders;

struct Case {
    const char* executable;
    const char* assets;
    const char* config;
};

// By the binary's own place: an installed one reads its prefix's shared data, anything else
// (a build folder, a copy in a games folder given by a relative path, no path at all) the
// source tree.
TEST(DataFolders, PickTheInstalledOrTheSourceTreeByTheExecutablesPlace) {
    const Case cases[] = {
        {"/usr/games/mayday", "/usr/share/games/mayday", "/usr/share/games/mayday/mayday.toml"},
        {"/usr/local/games/mayday", "/usr/local/share/games/mayday",
         "/usr/local/share/games/mayday/mayday.toml"},
        {"/usr/games/../games/./mayday", "/usr/share/games/mayday",
         "/usr/share/games/mayday/mayday.toml"},
        {"/src/mayday/build/mayday", "/src/mayday/assets", "/src/mayday/config/mayday.toml"},
        {"/home/me/games-build/mayday", "/src/mayday/assets", "/src/mayday/config/mayday.toml"},
        {"games/mayday", "/src/mayday/assets", "/src/mayday/config/mayday.toml"},
        {"", "/src/mayday/assets", "/src/mayday/config/mayday.toml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        const auto folders = defaultDataFolders(c.executable, "/src/mayday");
        EXPECT_EQ(folders.assets, std::filesystem::path(c.assets));
        EXPECT_EQ(folders.config, std::filesystem::path(c.config));
    }
}

// The test binary runs from the build folder, so this process reads the source tree even when
// the working directory is elsewhere.
TEST(DataFolders, ThisProcessFromTheBuildFolderReadsTheSourceTree) {
    const auto folders = defaultDataFolders();
    EXPECT_EQ(folders.assets, std::filesystem::path(MAYDAY_SOURCE_DIR) / "assets");
    EXPECT_EQ(folders.config, std::filesystem::path(MAYDAY_SOURCE_DIR) / "config" / "mayday.toml");
    EXPECT_TRUE(std::filesystem::is_directory(folders.assets / "art"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folders.config));
}

// The game binary copied into an installed layout (PREFIX/games, PREFIX/share/games/mayday),
// run from an unrelated working directory with no --assets or --config.
class InstalledLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / ("mayday-installed-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "usr/games");
        fs::create_directories(data());
        fs::copy_file(MAYDAY_BINARY, root / "usr/games/mayday");
        for (const char* part : {"art", "music", "demo"})
            fs::copy(fs::path(MAYDAY_SOURCE_DIR) / "assets" / part, data() / part,
                     fs::copy_options::recursive);
        fs::copy_file(fs::path(MAYDAY_SOURCE_DIR) / "config/mayday.toml", data() / "mayday.toml");
        fs::create_directories(root / "cwd");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path data() const { return root / "usr/share/games/mayday"; }

    // Runs the installed copy with `args`; standard output and error land in out and err.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), (root / "usr/games/mayday").string());
        support::Program program;
        program.args = args;
        program.workDir = root / "cwd";
        program.output = root / "out.txt";
        program.errors = root / "err.txt";
        int status = support::run(program);
        out = support::linesOf(support::readFile(root / "out.txt"));
        err = support::linesOf(support::readFile(root / "err.txt"));
        return status;
    }

    std::filesystem::path root;
    std::vector<std::string> out, err;
};

TEST_F(InstalledLayout, TheDemoRunsFromTheInstalledDataWithoutFlags) {
    ASSERT_EQ(run({"--demo"}), 0) << (err.empty() ? "" : err.front());
    int solved = 0;
    for (const auto& l : out) solved += l == "puzzle solved";
    EXPECT_EQ(solved, 2);

    // The data it read was the installed copy's: without its walkthrough the demo is missing
    // there, whatever the source tree holds.
    std::filesystem::remove(data() / "demo/walkthrough.txt");
    EXPECT_EQ(run({"--demo"}), 1);
    EXPECT_EQ(err,
              (std::vector<std::string>{"mayday: " + (data() / "demo/walkthrough.txt").string() +
                                        ": the script is missing"}));
}

}  // namespace
