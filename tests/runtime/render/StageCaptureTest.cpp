/*
 * Checks that a stage capture writes a PNG of the set size while it has no renderer, hands a file
 * descriptor and the size to the renderer once it has one, and numbers its pictures past those
 * already in the folder. The console test checks that texts reach the log file line by line while
 * text() gives the latest. Both tests work in a folder of their own and remove it at the end.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "log/Console.h"
#include "render/StageCapture.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes running side by side out of each other's
// folders. A folder that already exists is used as it is, not emptied.
fs::path tempDir(const char* name) {
    auto d = fs::path(::testing::TempDir()) / (std::string(name) + "-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

// Gives {-1, -1} for a file cairo cannot read as a PNG, so a failed capture shows up as a wrong
// size. Cairo hands back an error surface rather than null, so it is destroyed on both paths.
std::pair<int, int> pngSize(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    std::pair<int, int> size{-1, -1};
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

TEST(StageCaptureTest, WritesThroughTheRendererOrAPlainBackground) {
    auto dir = tempDir("capture");
    rt::StageCapture c;
    c.setSize(320, 200);
    ASSERT_TRUE(c.write((dir / "plain.png").string()));
    EXPECT_EQ(pngSize(dir / "plain.png"), std::make_pair(320, 200));
    EXPECT_FALSE(c.write((dir / "missing" / "x.png").string()));

    std::vector<std::string> drawn;
    c.setRenderer([&](int fd, int w, int h) {
        drawn.push_back(std::to_string(w) + "x" + std::to_string(h));
        return ::write(fd, "png", 3) == 3;
    });
    c.setDirectory(dir.string());
    EXPECT_EQ(c.writeNext(), (dir / "mayday-0001.png").string());
    EXPECT_EQ(c.writeNext(), (dir / "mayday-0002.png").string());
    EXPECT_EQ(drawn, (std::vector<std::string>{"320x200", "320x200"}));
    std::ifstream shot(dir / "mayday-0002.png");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(shot)), {}), "png");

    // Another run's pictures in the folder are kept: the next run takes the free numbers.
    rt::StageCapture again;
    // Reports success without writing a byte: only the number chosen for the file matters here.
    again.setRenderer([](int, int, int) { return true; });
    again.setDirectory(dir.string());
    EXPECT_EQ(again.writeNext(), (dir / "mayday-0003.png").string());
    fs::remove_all(dir);
}

TEST(ConsoleTest, WritesEveryTextOnItsOwnLine) {
    auto dir = tempDir("console");
    rt::Console console;
    ASSERT_TRUE(console.open((dir / "console.txt").string()));
    console.write("Ready");
    console.write("isIphone5----------");
    EXPECT_EQ(console.text(), "isIphone5----------");
    // The console is still open at this point, so both lines are found only if each write has
    // already reached the file.
    std::ifstream in(dir / "console.txt");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "Ready\nisIphone5----------\n");
    EXPECT_FALSE(rt::Console().open((dir / "no" / "such.txt").string()));
    fs::remove_all(dir);
}

}  // namespace
