/*
 * Checks where pictures go and how image files get there: which folder the user's settings name,
 * whether a folder can be written, and how a file is stored without harm to what is already
 * present. Both writing functions hand an open descriptor to a callback, whose result decides
 * whether the file is kept. Failure comes back as an empty path or false, with the reason in a
 * string passed by reference. The fixture tests work on real files and symlinks in a temporary
 * folder of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "system/Folders.h"

namespace fs = std::filesystem;

namespace {

using support::readFile;

struct FoldersFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::path(::testing::TempDir()) /
              ("folders-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // A run that was cut short may have left a folder under a reused process id, and old
        // images in it would shift the numbers expected below. Removing a path that does not exist
        // is no error.
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
    }
    void TearDown() override { fs::remove_all(dir); }
};

// $HOME stands for the home folder passed in, so "$HOME/Bilder" becomes "/home/ann/Bilder" whoever
// runs the test. Blanks around the assignment and a carriage return at its end are tolerated, but
// the key must match in full and the value must be quoted.
TEST_F(FoldersFixture, PicturesFolderFollowsUserDirs) {
    struct Case {
        const char* dirs;  // user-dirs.dirs, or null for none
        std::string expected;
    };
    const std::vector<Case> cases = {
        {nullptr, "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_PICTURES_DIR=\"/data/photos\"  \r\n",
         "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        // Not the convention's forms: the default stands.
        {"XDG_PICTURES_DIR=\"relative/shots\"\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", "/home/ann/Pictures"},
        {"#XDG_PICTURES_DIR=\"/commented\"\n", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIRECTORY=\"/other\"\n", "/home/ann/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "(no file)");
        fs::remove(dir / "config" / "user-dirs.dirs");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // picturesFolder reads it.
        if (c.dirs) std::ofstream(dir / "config" / "user-dirs.dirs") << c.dirs;
        EXPECT_EQ(rt::picturesFolder("/home/ann", (dir / "config").string()), c.expected);
    }
}

TEST_F(FoldersFixture, UnwritableFolderNamesWhy) {
    std::ofstream(dir / "file") << "x";
    // An empty answer means the folder can be written, and missing parents are created on the way.
    EXPECT_EQ(rt::unwritableFolder((dir / "made" / "on" / "demand").string()), "");
    EXPECT_TRUE(fs::is_directory(dir / "made" / "on" / "demand"));
    EXPECT_TRUE(fs::is_empty(dir / "made" / "on" / "demand"));  // the probe is gone
    // These fail for root as well, which a folder with its write permission removed would not:
    // /proc takes no new files, and a regular file can neither be a folder nor contain one.
    for (const auto& bad :
         {std::string("/proc"), (dir / "file").string(), (dir / "file" / "below").string()}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(rt::unwritableFolder(bad), "");
    }
}

// Screenshots from an earlier run are there when this one starts numbering again.
TEST_F(FoldersFixture, WriteUnusedNeverReplacesAFile) {
    fs::path shots = dir / "shots";
    fs::create_directories(shots);
    std::ofstream(shots / "mayday-0001.png") << "earlier";
    std::ofstream(shots / "mayday-0003.png") << "earlier";
    // The leading :: is needed to reach the system call, since plain write would name this lambda.
    // A short write counts as failure.
    auto write = [](int fd) { return ::write(fd, "new", 3) == 3; };
    int next = 1;
    std::string why;
    std::vector<std::string> written;
    // Numbers 1 and 3 are taken, so the calls settle on 2, 4 and 5, filling the gap before going
    // past the end.
    for (int i = 0; i < 3; ++i)
        written.push_back(
            fs::path(rt::writeUnused(shots.string(), "mayday", next, write, why)).filename());
    EXPECT_EQ(written,
              (std::vector<std::string>{"mayday-0002.png", "mayday-0004.png", "mayday-0005.png"}));
    EXPECT_EQ(readFile(shots / "mayday-0001.png"), "earlier");
    EXPECT_EQ(readFile(shots / "mayday-0003.png"), "earlier");
    EXPECT_EQ(readFile(shots / "mayday-0004.png"), "new");

    // A missing folder is made; an image that fails leaves no empty file behind.
    next = 1;
    EXPECT_EQ(rt::writeUnused((dir / "new").string(), "mayday", next, write, why),
              (dir / "new" / "mayday-0001.png").string());
    std::string failed =
        rt::writeUnused((dir / "new").string(), "mayday", next, [](int) { return false; }, why);
    EXPECT_EQ(failed, "");
    EXPECT_NE(why, "");
    // The successful call before took number 1, so 2 is the name the failed image would have left.
    EXPECT_FALSE(fs::exists(dir / "new" / "mayday-0002.png"));
    // A folder that cannot hold files says why.
    why.clear();
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(rt::writeUnused((dir / "file").string(), "mayday", next, write, why), "");
    // The reason was cleared beforehand, so a text here must come from this call and not from the
    // failed image.
    EXPECT_NE(why, "");
}

// The home folder is replaced only where it matches whole path components: "/home/anna" merely
// begins with "/home/ann" and stays as it is. A slash at the end of the home makes no difference,
// and a home of "/" or none shortens nothing.
TEST(ShownPath, TheHomeFolderShowsAsATilde) {
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
    for (const Case& c :
         {Case{"/home/ann/Pictures/mayday-0001.png", "/home/ann", "~/Pictures/mayday-0001.png"},
          Case{"/home/ann/x.png", "/home/ann/", "~/x.png"}, Case{"/home/ann", "/home/ann", "~"},
          Case{"/home/anna/x.png", "/home/ann", "/home/anna/x.png"},
          Case{"/tmp/x.png", "/home/ann", "/tmp/x.png"}, Case{"/tmp/x.png", "/", "/tmp/x.png"},
          Case{"/tmp/x.png", "", "/tmp/x.png"}})
        EXPECT_EQ(rt::shownPath(c.path, c.home), c.shown) << c.path << " in " << c.home;
}

// A name swapped for a symlink while the image is written: what is written goes to the file
// that was claimed, never to where the symlink points.
TEST_F(FoldersFixture, AClaimedNameSwappedForASymlinkIsNeverWrittenThrough) {
    std::ofstream(dir / "victim") << "kept";
    int next = 1;
    std::string why, claimed;
    // The callback runs once the name is claimed and its file open, which is the moment a swap
    // could do harm. The descriptor still refers to the claimed file after its name is removed, so
    // the bytes go there and not to the victim.
    auto swapThenWrite = [&](int fd) {
        claimed = (dir / "mayday-0001.png").string();
        fs::remove(claimed);
        fs::create_symlink(dir / "victim", claimed);
        return ::write(fd, "new", 3) == 3;
    };
    // The claimed path is returned even though that name is now the symlink, as the write itself
    // succeeded.
    EXPECT_EQ(rt::writeUnused(dir.string(), "mayday", next, swapThenWrite, why), claimed);
    EXPECT_EQ(readFile(dir / "victim"), "kept");
    // A symlink already there is a name taken.
    next = 1;
    EXPECT_EQ(fs::path(rt::writeUnused(
                           dir.string(), "mayday", next,
                           [](int fd) { return ::write(fd, "x", 1) == 1; }, why))
                  .filename(),
              "mayday-0002.png");
    EXPECT_EQ(readFile(dir / "victim"), "kept");
}

// A named file is written anew: a file there is replaced, a symlink there is replaced itself
// (its target kept), and a failed write leaves the name as it was and no file of its own.
TEST_F(FoldersFixture, WriteReplacingNeverWritesThroughASymlink) {
    auto write = [](int fd) { return ::write(fd, "new", 3) == 3; };
    std::string why;
    std::ofstream(dir / "shot.png") << "old";
    ASSERT_TRUE(rt::writeReplacing((dir / "shot.png").string(), write, why)) << why;
    EXPECT_EQ(readFile(dir / "shot.png"), "new");

    std::ofstream(dir / "victim") << "kept";
    fs::create_symlink(dir / "victim", dir / "link.png");
    ASSERT_TRUE(rt::writeReplacing((dir / "link.png").string(), write, why)) << why;
    // Reading link.png would follow a link, so its content alone could not show that the link was
    // replaced.
    EXPECT_FALSE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(readFile(dir / "link.png"), "new");
    EXPECT_EQ(readFile(dir / "victim"), "kept");

    EXPECT_FALSE(rt::writeReplacing((dir / "shot.png").string(), [](int) { return false; }, why));
    EXPECT_NE(why, "");
    // This is the content of the first write; opening the file in place and truncating it would
    // have left it empty.
    EXPECT_EQ(readFile(dir / "shot.png"), "new");
    // Unlike writeUnused, this function does not create a missing folder.
    EXPECT_FALSE(rt::writeReplacing((dir / "no" / "such.png").string(), write, why));
    std::size_t files = 0;
    // Leftovers are recognised by a leading dot, which no file made by this test has. Each
    // comparison adds 1 or 0 to the count.
    for (auto& e : fs::directory_iterator(dir)) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0u) << "a temporary file was left behind";
}

}  // namespace
