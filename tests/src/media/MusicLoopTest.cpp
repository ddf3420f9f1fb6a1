// The game's music on the real mixer, through SDL's dummy audio driver (which plays at the
// pace of the real clock and lets the mixed output be recorded).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "backend/sdl/SdlMixer.h"
#include "media/MusicPlayer.h"
#include "media/OggDecoder.h"
#include "media/Sound.h"
#include "runtime/backend/sdl/MixerRecording.h"

namespace {

const std::string kLoop = std::string(MAYDAY_FIXTURES) + "/sound/loop.ogg";  // 500 ms sine
constexpr int kLoopFrames = 22050;

// The file's samples played `times` over, from its first loud frame on: what the device must
// get from a seamless loop, as the recording keeps it.
std::vector<Sint16> playedOver(const std::string& path, int times) {
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<rt::OggDecoder::Bytes>(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
    auto d = rt::OggDecoder::open(bytes);
    std::vector<Sint16> once(static_cast<std::size_t>(d->frames() * d->channels()));
    d->read(once.data(), static_cast<long>(d->frames()));
    std::vector<Sint16> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), once.begin(), once.end());
    std::size_t first = 0;
    while (first + 1 < all.size() &&
           std::max(std::abs(all[first]), std::abs(all[first + 1])) < 1000)
        first += 2;
    return std::vector<Sint16>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
}

struct LoopCase {
    const char* name;
    bool streamed;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class MusicLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(MusicLoopTest, ThreeLoopsReachTheDeviceWithoutASampleOfSilenceBetweenThem) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::Trace trace;
    int plays = 0;
    trace.setObserver([&](const std::string& line) { plays += line == "sound.play GameMusic"; });
    std::string error;
    auto mixer = rt::SdlMixer::open(trace, error);
    if (!mixer) GTEST_SKIP() << "no audio device: " << error;
    // The music is streamed for its length; this short loop is made to be, to play fast.
    if (GetParam().streamed) mixer->streamLongerThan(0);
    auto sound = rt::Sound::load(mixer, kLoop, "GameMusic", &error);
    ASSERT_TRUE(sound) << error;

    sdltest::MixerRecording rec;
    auto player = media::MusicPlayer::create();
    player->playMusic(sound);
    EXPECT_EQ(mixer->streaming(), GetParam().streamed ? 1 : 0);
    // Three loops have ended once the fourth has started; pumped as the window loop does.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plays < 4 && std::chrono::steady_clock::now() < deadline) {
        mixer->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    player->stopMusic();
    ASSERT_EQ(plays, 4);
    EXPECT_EQ(mixer->streaming(), 0);

    auto heard = rec.sound();
    EXPECT_GE(heard.size(), 3u * kLoopFrames - 2);
    EXPECT_EQ(rec.gaps(2), 0) << "the loop has a gap where it starts again";
    // Sample for sample the file over and over: no click either.
    auto samples = rec.samples();
    auto expected = playedOver(kLoop, 4);
    ASSERT_LE(samples.size(), expected.size());
    auto differ = std::mismatch(samples.begin(), samples.end(), expected.begin());
    EXPECT_EQ(differ.first, samples.end())
        << "first differs at frame " << (differ.first - samples.begin()) / 2;
}

INSTANTIATE_TEST_SUITE_P(DecodedOrStreamed, MusicLoopTest,
                         ::testing::Values(LoopCase{"Decoded", false}, LoopCase{"Streamed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
