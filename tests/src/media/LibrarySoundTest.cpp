/*
 * Checks how a music file is read and how a bad one is reported, both at start-up and when the
 * music is first asked for. Each test copies a fixture over the one music file that a temporary
 * manifest names, then runs either the whole start-up or a LibrarySound on its own. The file has
 * to be in place before the runtime loads the folder. An unusable file surfaces as an ArtError
 * from start-up, but as an empty sound and a recorded failure from LibrarySound.
 */
#include "media/LibrarySound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Runtime.h"
#include "Startup.h"
#include "app/GameApplication.h"
#include "art/ArtError.h"
#include "art/Library.h"
#include "log/DebugLog.h"
#include "media/Sound.h"
#include "services/SimulatedServices.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(MAYDAY_FIXTURES) / "sound";

// An assets folder whose art library holds only the music, read from `music`.
class LibrarySoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::path(::testing::TempDir()) / ("library-sound-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
        std::ofstream(dir / "art" / "manifest.toml")
            << "[symbols]\nGameMusic = { kind = \"sound\", file = \"music.ogg\" }\n";
    }
    void TearDown() override {
        mayday::GameApplication::setGameMusic({});  // start-up installs the music's source
        fs::remove_all(dir);
    }
    void useMusic(const fs::path& music) {
        // The loops put one fixture after another under the same name; without overwriting, the
        // second copy would throw.
        fs::copy_file(music, dir / "art" / "music.ogg", fs::copy_options::overwrite_existing);
    }
    std::string musicPath() const { return (dir / "art" / "music.ogg").string(); }

    fs::path dir;
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
};

// `says` is the text expected straight after the quoted path, as in: "<dir>/art/music.ogg" is
// empty.
struct UnusableCase {
    const char* file;
    const char* says;
};

const UnusableCase kUnusable[] = {
    {"empty.ogg", "is empty"},
    {"broken.ogg", "is not OGG Vorbis"},  // a line of text
    {"damaged.ogg", "is damaged"},        // a page of sound with bytes gone wrong
};

TEST_F(LibrarySoundTest, AnUnusableMusicFileIsAStartUpErrorNamingIt) {
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(c.file);
        useMusic(kSounds / c.file);
        // A new runtime for each case, so nothing left by the previous file can decide this one.
        auto rt = rt::Runtime::create(rt::SimulatedServices::make);
        try {
            mayday::startGame(rt, dir, true);
            ADD_FAILURE() << "started";
        } catch (const rt::ArtError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + musicPath() + "\" " + c.says),
                      std::string::npos)
                << e.what();
        }
    }
}

// Music of a moment starts, with a warning that names it: it would start again dozens of
// times a second.
TEST_F(LibrarySoundTest, UsableMusicStartsIncludingASoundOfNoLength) {
    // A null warning means that no music warning may appear. The one-sample figure is a single
    // frame at 44100 Hz: 1000 / 44100 = 0.0226757 ms.
    const std::pair<const char*, const char*> cases[] = {
        {"loop.ogg", nullptr},
        {"nolength.ogg", nullptr},
        {"onesample.ogg", "\" lasts only 0.0226757 ms: it starts again each time it ends"},
    };
    for (const auto& [file, warning] : cases) {
        SCOPED_TRACE(file);
        useMusic(kSounds / file);
        auto rt = rt::Runtime::create(rt::SimulatedServices::make);
        rt::DebugLog::Capture log;
        EXPECT_NO_THROW(mayday::startGame(rt, dir, true));
        EXPECT_TRUE(rt->app().failure().empty());
        std::vector<std::string> expected;
        if (warning) expected.push_back("mayday: music \"" + musicPath() + warning);
        // Only music warnings are compared, so others in the log don't matter, while an extra or
        // repeated music warning fails the case.
        std::vector<std::string> music;
        for (const auto& w : log.warnings())
            if (w.starts_with("mayday: music ")) music.push_back(w);
        EXPECT_EQ(music, expected);
    }
}

TEST_F(LibrarySoundTest, AnUnusableFileMetLaterEndsTheRunNamingIt) {
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(c.file);
        useMusic(kSounds / c.file);
        auto rt = rt::Runtime::create(rt::SimulatedServices::make);
        rt->library().beginLoad(dir / "art");
        media::LibrarySound music(rt, rt->mixerPtr(), "GameMusic");
        // Here the bad file gives an empty sound instead of an exception; the reason is read from
        // the app's failure text.
        EXPECT_FALSE(music());
        EXPECT_TRUE(rt->app().exiting());
        EXPECT_NE(rt->app().failure().find("\"" + musicPath() + "\" " + c.says), std::string::npos)
            << rt->app().failure();
        EXPECT_FALSE(music());  // read once
    }
}

TEST_F(LibrarySoundTest, InstancesShareTheDataReadOnce) {
    useMusic(kSounds / "loop.ogg");
    runtime->library().beginLoad(dir / "art");
    media::LibrarySound music(runtime, runtime->mixerPtr(), "GameMusic");
    music.load();
    fs::remove(dir / "art" / "music.ogg");  // no second read
    // Copied after the load and the file's removal, so the copy can only play from data it shares
    // with the original.
    auto copy = music;
    auto a = music();
    auto b = copy();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NEAR(a->length(), 500, 1);
    EXPECT_TRUE(runtime->app().failure().empty());
}

}  // namespace
