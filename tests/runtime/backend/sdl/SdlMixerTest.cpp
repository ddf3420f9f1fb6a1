#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/sdl/SdlMixer.h"
#include "media/Sound.h"
#include "runtime/backend/sdl/MixerRecording.h"

namespace {

const std::string kSounds = std::string(MAYDAY_FIXTURES) + "/sound/";
const std::string kLoop = kSounds + "loop.ogg";  // 500 ms sine

struct SdlMixerFixture : ::testing::Test {
    rt::Trace trace;
    std::shared_ptr<rt::SdlMixer> mixer;
    std::shared_ptr<rt::Sound> sound;
    int completions = 0;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        mixer = rt::SdlMixer::open(trace, error);
        if (!mixer) GTEST_SKIP() << "no audio device: " << error;
        sound = rt::Sound::load(mixer, kLoop, "Loop", &error);
        ASSERT_TRUE(sound) << error;
    }
    // Pumps the reports as the window loop does, until `done` or a generous deadline.
    void pumpUntil(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            mixer->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(SdlMixerFixture, RestartsFromCompletionBecomeGaplessAndReportOnce) {
    sdltest::MixerRecording rec;
    std::shared_ptr<rt::SoundChannel> channel;
    std::function<void()> start = [&] {
        channel = sound->play();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) {
            ++completions;
            if (completions < 4) start();
        });
    };
    start();
    pumpUntil([&] { return completions >= 4; }, 10);
    pumpUntil([] { return false; }, 0.3);  // a duplicate report would arrive meanwhile
    EXPECT_EQ(completions, 4);
    // Only the first restart goes through the game thread; later ones continue in the mixer.
    EXPECT_LE(rec.gaps(20), 1);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);  // the last, unrestarted continuation was halted
}

TEST_F(SdlMixerFixture, AnExpectedRestartThatDoesNotComeIsStopped) {
    auto channel = sound->play();
    channel->expectRestart();
    channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++completions; });
    pumpUntil([&] { return completions > 0; }, 5);
    pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);  // the restart begun ahead was halted
}

TEST_F(SdlMixerFixture, ASoundOfNoLengthPlaysOnceWithAWarning) {
    std::string error;
    auto silent = rt::Sound::load(mixer, kSounds + "nolength.ogg", "Nothing", &error);
    ASSERT_TRUE(silent) << error;
    EXPECT_EQ(silent->length(), 0);
    // Restarted from each completion (and expected to be), as the music player does.
    std::function<void()> start = [&] {
        auto c = silent->play();
        c->expectRestart();
        c->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) {
            if (++completions < 1000) start();
        });
    };
    ::testing::internal::CaptureStderr();
    start();
    pumpUntil([] { return false; }, 0.3);
    auto err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_NE(err.find("sound Nothing: \"" + kSounds + "nolength.ogg\" has no length"),
              std::string::npos)
        << err;
}

TEST_F(SdlMixerFixture, LengthIsTheFilesAndUnusableFilesAreNamed) {
    struct Case {
        std::string path;
        double lengthMs;  // 0: cannot be used
        const char* says;
    };
    const std::vector<Case> cases = {
        {kLoop, 500, ""},
        {MAYDAY_SOURCE_DIR "/assets/music/GameMusic.ogg", 48000, ""},
        {kSounds + "empty.ogg", 0, "is empty"},
        {kSounds + "broken.ogg", 0, "is not OGG Vorbis"},  // a line of text
        {kSounds + "missing.ogg", 0, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto s = rt::Sound::load(mixer, c.path, "S", &error);
        if (c.lengthMs == 0) {
            EXPECT_FALSE(s);
            EXPECT_NE(error.find("\"" + c.path + "\" " + c.says), std::string::npos) << error;
        } else {
            ASSERT_TRUE(s) << error;
            EXPECT_DOUBLE_EQ(s->length(), c.lengthMs);
        }
    }
}

TEST_F(SdlMixerFixture, StoppedAndLoopedPlaybacks) {
    auto stopped = sound->play();
    auto looped = sound->play(0, 1);
    int stoppedReports = 0;
    stopped->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++stoppedReports; });
    looped->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++completions; });
    pumpUntil([] { return false; }, 0.1);
    stopped->stop();
    pumpUntil([&] { return completions > 0; }, 5);
    pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(stoppedReports, 0);
    EXPECT_EQ(completions, 1);
}

}  // namespace
