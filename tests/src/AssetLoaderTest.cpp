#include "AssetLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "log/DebugLog.h"
#include "services/SimulatedServices.h"

namespace fs = std::filesystem;

namespace {

using mayday::AssetLoader;
constexpr std::uint64_t kBudget = AssetLoader::kReadBytesPerTick;

// A file of the art after the root and the preloader: an SVG clip of `bytes` bytes, or a
// sound, which is only opened and so costs the budget nothing.
struct ArtFile {
    std::uint64_t bytes;
    bool sound = false;
};

struct BudgetCase {
    const char* what;
    std::vector<ArtFile> files;      // in the order they are read
    std::vector<std::size_t> ticks;  // how many of them each tick reads
};

const BudgetCase kCases[] = {
    {"files that fill the budget exactly share a tick",
     {{kBudget / 2}, {kBudget / 2}, {kBudget / 2}},
     {2, 1}},
    {"a file over the budget is read alone, in a tick of its own",
     {{kBudget / 4}, {kBudget + 1}, {1000}},
     {1, 1, 1}},
    {"a sound costs nothing, however large",
     {{2 * kBudget, true}, {kBudget / 2}, {kBudget / 2}},
     {3}},
};

// An SVG clip of exactly `bytes` bytes (or of its markup alone, if that is more).
void writeSvg(const fs::path& path, std::uint64_t bytes, const std::string& body = "") {
    std::string text =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
        "width=\"640\" height=\"480\" viewBox=\"0 0 640 480\" " +
        body + "</svg>";
    const std::string open = "<!--", close = "-->";
    if (bytes > text.size() + open.size() + close.size())
        text += open + std::string(bytes - text.size() - open.size() - close.size(), 'x') + close;
    std::ofstream(path, std::ios::binary) << text;
}

class AssetLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("asset-loader-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
    }
    void TearDown() override {
        mayday::GameApplication::setGameMusic({});
        fs::remove_all(dir);
    }

    // The root (a preloader on frame 1) and the preloader, read before the first tick, then
    // `files` as F0, F1 ... in that order. Returns the bytes read before the first tick.
    std::uint64_t writeArt(const std::vector<ArtFile>& files) {
        const fs::path art = dir / "art";
        std::ofstream manifest(art / "manifest.toml");
        manifest << "[symbols]\n"
                    "GameApplication = { kind = \"clip\", file = \"root.svg\" }\n"
                    "preloadercopy = { kind = \"clip\", file = \"preloader.svg\" }\n";
        writeSvg(art / "root.svg", 0,
                 "data-frames=\"7\"><g inkscape:label=\"prel\" data-symbol=\"preloadercopy\" "
                 "data-on=\"1\"/>");
        writeSvg(art / "preloader.svg", 0, "data-frames=\"124\"><rect width=\"9\" height=\"9\"/>");
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string name = "F" + std::to_string(i);
            if (files[i].sound) {
                manifest << name << " = { kind = \"sound\", file = \"" << name << ".ogg\" }\n";
                std::ofstream(art / (name + ".ogg"), std::ios::binary)
                    << std::string(files[i].bytes, '\0');
            } else {
                manifest << name << " = { kind = \"clip\", file = \"" << name << ".svg\" }\n";
                writeSvg(art / (name + ".svg"), files[i].bytes, ">");
            }
        }
        return fs::file_size(art / "root.svg") + fs::file_size(art / "preloader.svg");
    }

    fs::path dir;
};

// Each display tick reads as many files as its budget of bytes holds (at least one), and the
// preloader is told, once a tick, the bytes really read of the total.
TEST_F(AssetLoaderTest, EachTickReadsAsManyFilesAsItsBudgetHolds) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t first = writeArt(c.files);
        std::uint64_t total = first;
        for (const auto& f : c.files) total += f.bytes;
        auto runtime = rt::Runtime::create(rt::SimulatedServices::make);
        rt::DebugLog::Capture log;
        auto loader = mayday::startGame(runtime, dir, false);
        auto progress = [&](std::uint64_t loaded) {
            return std::to_string(loaded) + "/" + std::to_string(total) + " (" +
                   std::to_string(loaded * 100 / total) + "%)";
        };
        std::vector<std::string> expected{progress(first)};
        std::uint64_t loaded = first;
        std::size_t read = 0;
        for (std::size_t n : c.ticks) {
            for (std::size_t i = 0; i < n; ++i) loaded += c.files[read++].bytes;
            expected.push_back(progress(loaded));
        }
        expected.push_back("[%] LOADING COMPLETE");
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_FALSE(loader->done()) << "before tick " << i + 1;
            runtime->tick();
        }
        EXPECT_TRUE(loader->done());
        runtime->tick();
        std::vector<std::string> reports;
        for (const auto& line : log.lines())
            if (line.find('/') != std::string::npos || line.find("LOADING") != std::string::npos)
                reports.push_back(line);
        EXPECT_EQ(reports, expected);
        EXPECT_TRUE(runtime->app().failure().empty()) << runtime->app().failure();
    }
}

}  // namespace
