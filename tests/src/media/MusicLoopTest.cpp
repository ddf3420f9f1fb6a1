// The game's music on the real mixer, through SDL's dummy audio driver (which plays at the
// pace of the real clock and lets the mixed output be recorded).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backend/sdl/SdlMixer.h"
#include "media/MusicPlayer.h"
#include "media/Sound.h"
#include "runtime/backend/sdl/MixerRecording.h"

namespace {

const std::string kLoop = std::string(MAYDAY_FIXTURES) + "/sound/loop.ogg";  // 500 ms sine
constexpr int kLoopFrames = 22050;

TEST(MusicLoopTest, ThreeLoopsReachTheDeviceWithoutASampleOfSilenceBetweenThem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::Trace trace;
    int plays = 0;
    trace.setObserver([&](const std::string& line) { plays += line == "sound.play GameMusic"; });
    std::string error;
    auto mixer = rt::SdlMixer::open(trace, error);
    if (!mixer) GTEST_SKIP() << "no audio device: " << error;
    auto sound = rt::Sound::load(mixer, kLoop, "GameMusic", &error);
    ASSERT_TRUE(sound) << error;

    sdltest::MixerRecording rec;
    auto player = media::MusicPlayer::create();
    player->playMusic(sound);
    // Three loops have ended once the fourth has started; pumped as the window loop does.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plays < 4 && std::chrono::steady_clock::now() < deadline) {
        mixer->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    player->stopMusic();
    ASSERT_EQ(plays, 4);

    auto heard = rec.sound();
    EXPECT_GE(heard.size(), 3u * kLoopFrames - 2);
    EXPECT_EQ(rec.gaps(2), 0) << "the loop has a gap where it starts again";
}

}  // namespace
