#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/sdl/SdlMixer.h"
#include "media/Sound.h"

namespace {

const std::string kLoop = std::string(MAYDAY_FIXTURES) + "/sound/loop.ogg";  // 500 ms sine

// What the device was given to play: the loudest of both sides, frame by frame.
struct Recording {
    std::mutex mutex;
    std::vector<int> frames;
    static void tap(void* self, Uint8* stream, int len) {
        auto* r = static_cast<Recording*>(self);
        auto* s = reinterpret_cast<const Sint16*>(stream);
        std::lock_guard lock(r->mutex);
        for (int i = 0; i + 1 < len / 2; i += 2)
            r->frames.push_back(std::max(std::abs(s[i]), std::abs(s[i + 1])));
    }
    // Runs of silence inside the sound (a sine is quiet only for a frame at its crossings).
    int gaps() {
        std::lock_guard lock(mutex);
        std::size_t first = 0, last = frames.size();
        while (first < frames.size() && frames[first] < 1000) ++first;
        while (last > first && frames[last - 1] < 1000) --last;
        int gaps = 0, run = 0;
        for (std::size_t i = first; i < last; ++i) {
            run = frames[i] < 200 ? run + 1 : 0;
            if (run == 20) ++gaps;
        }
        return gaps;
    }
};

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
    Recording rec;
    Mix_SetPostMix(&Recording::tap, &rec);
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
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_EQ(completions, 4);
    // Only the first restart goes through the game thread; later ones continue in the mixer.
    EXPECT_LE(rec.gaps(), 1);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);  // the last, unrestarted continuation was halted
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
