#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/sdl/SdlMixer.h"
#include "media/OggDecoder.h"
#include "media/Sound.h"
#include "runtime/backend/sdl/MixerRecording.h"

namespace {

const std::string kSounds = std::string(MAYDAY_FIXTURES) + "/sound/";
const std::string kLoop = kSounds + "loop.ogg";  // 500 ms sine
const std::string kTone = kSounds + "tone.ogg";  // 100 ms sine: 4410 frames, over four buffers
constexpr int kToneFrames = 4410;
constexpr long kBuffer = 1024;  // frames the device asks for at a time

struct SdlMixerFixture : ::testing::Test {
    rt::Trace trace;
    std::shared_ptr<rt::SdlMixer> mixer;
    std::shared_ptr<rt::Sound> sound;
    int completions = 0;
    std::atomic<long> mixed{0};  // frames the device was given since SetUp

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        mixer = rt::SdlMixer::open(trace, error);
        if (!mixer) GTEST_SKIP() << "no audio device: " << error;
        Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlMixerFixture::count, nullptr, this);
        sound = rt::Sound::load(mixer, kTone, "Tone", &error);
        ASSERT_TRUE(sound) << error;
    }
    void TearDown() override {
        if (mixer) Mix_UnregisterEffect(MIX_CHANNEL_POST, &SdlMixerFixture::count);
    }
    static void count(int, void*, int bytes, void* self) {
        static_cast<SdlMixerFixture*>(self)->mixed += bytes / 4;  // 16-bit stereo
    }
    // Loaded to be decoded as it plays, whatever its length.
    std::shared_ptr<rt::Sound> streamed(const std::string& path, std::string* error = nullptr) {
        mixer->streamLongerThan(0);
        auto s = rt::Sound::load(mixer, path, "Streamed", error);
        mixer->streamLongerThan(rt::SdlMixer::kStreamLongerThanMs);
        return s;
    }
    // Pumps the reports as the window loop does, until `done` or a generous deadline.
    void pumpUntil(const std::function<bool()>& done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            mixer->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        mixer->pump();
    }
    // Pumps while the device mixes `buffers` more buffers: what they would report (a duplicate,
    // a runaway restart) has been reported then, however slowly the machine runs them.
    void pumpWhileMixing(int buffers) {
        const long until = mixed + buffers * kBuffer;
        pumpUntil([&] { return mixed >= until; });
        EXPECT_GE(mixed, until) << "the device stopped mixing";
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
    pumpWhileMixing(4);  // a duplicate report would arrive meanwhile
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
    pumpWhileMixing(4);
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
    pumpWhileMixing(8);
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
    pumpWhileMixing(2);
    stopped->stop();
    pumpUntil([&] { return completions > 0; }, 5);
    pumpWhileMixing(4);
    EXPECT_EQ(stoppedReports, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(SdlMixerFixture, TheMusicIsStreamedAndShortSoundsAreDecodedWhole) {
    std::string error;
    auto music =
        rt::Sound::load(mixer, MAYDAY_SOURCE_DIR "/assets/music/GameMusic.ogg", "Music", &error);
    ASSERT_TRUE(music) << error;
    auto effect = sound->play();
    EXPECT_EQ(mixer->streaming(), 0);
    auto tune = music->play();
    EXPECT_TRUE(tune->playing());
    EXPECT_EQ(mixer->streaming(), 1);
    tune->stop();
    effect->stop();
    EXPECT_EQ(mixer->streaming(), 0);
    // Not at the device's rate: decoded whole and converted, however long it is.
    auto chime = streamed(std::string(MAYDAY_FIXTURES) + "/art/chime.ogg", &error);
    ASSERT_TRUE(chime) << error;
    auto ring = chime->play();
    EXPECT_TRUE(ring->playing());
    EXPECT_EQ(mixer->streaming(), 0);
}

// The loudest sample of each side over a recording.
std::pair<int, int> peaks(const std::vector<Sint16>& samples) {
    int left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        left = std::max(left, std::abs(samples[i]));
        right = std::max(right, std::abs(samples[i + 1]));
    }
    return {left, right};
}

// The same playbacks, decoded whole or as they play, must sound the same: level, pan and the
// global volume, and the length of a looped playback.
TEST_F(SdlMixerFixture, AStreamedSoundHasTheLevelsAndLengthOfTheDecodedOne) {
    std::string error;
    auto stream = streamed(kTone, &error);
    ASSERT_TRUE(stream) << error;
    struct Case {
        double volume, pan, global;
        int loops;
    };
    const Case cases[] = {{1, 0, 1, 1}, {0.5, 0, 1, 0}, {1, 0.5, 1, 0}, {1, -1, 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "volume " << c.volume << " pan " << c.pan << " global " << c.global);
        mixer->setGlobalVolume(c.global);
        std::vector<std::vector<Sint16>> heard;
        for (const auto& s : {sound, stream}) {
            sdltest::MixerRecording rec;
            int ends = 0;
            auto channel = s->play(0, c.loops, {c.volume, c.pan});
            channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++ends; });
            pumpUntil([&] { return ends > 0; }, 5);
            pumpWhileMixing(2);  // the last buffer reaches the device
            EXPECT_EQ(ends, 1);
            heard.push_back(rec.samples());
        }
        const auto [decodedLeft, decodedRight] = peaks(heard[0]);
        const auto [streamedLeft, streamedRight] = peaks(heard[1]);
        EXPECT_NEAR(streamedLeft, decodedLeft, 2);
        EXPECT_NEAR(streamedRight, decodedRight, 2);
        EXPECT_NEAR(static_cast<double>(heard[1].size()), static_cast<double>(heard[0].size()), 8);
        EXPECT_GE(heard[1].size() / 2, (c.loops + 1) * kToneFrames - 64u);
        if (c.volume == 1 && c.pan == 0 && c.global == 1) {
            EXPECT_EQ(heard[1], heard[0]);  // the very samples
        }
    }
    mixer->setGlobalVolume(1);
}

// Several sounds at once, the effects decoded whole and the long ones streamed: each end is
// reported once, in the order the playbacks end.
TEST_F(SdlMixerFixture, ReportsOfStreamedAndDecodedSoundsArriveInTheOrderTheyEnd) {
    mixer->streamLongerThan(100);
    std::string error;
    auto chime = rt::Sound::load(mixer, std::string(MAYDAY_FIXTURES) + "/art/chime.ogg", "Chime",
                                 &error);  // 50 ms at 8 kHz, mono: decoded whole
    auto noise = rt::Sound::load(mixer, kSounds + "noise.ogg", "Noise", &error);  // 1 s
    auto loop = rt::Sound::load(mixer, kLoop, "Loop", &error);                    // 500 ms
    ASSERT_TRUE(chime && noise && loop) << error;
    std::vector<std::string> order;
    std::vector<std::shared_ptr<rt::SoundChannel>> playing;
    // When each playback ends on the device's clock (in frames), earliest and latest: it starts
    // somewhere between what the device had mixed before the call and a buffer after it.
    struct End {
        std::string name;
        double earliest, latest;
    };
    std::vector<End> ends;
    auto start = [&](const std::shared_ptr<rt::Sound>& s, const std::string& name, double at,
                     int loops) {
        const long before = mixed;
        auto c = s->play(at, loops);
        const long after = mixed;
        ASSERT_TRUE(c->playing()) << name;
        c->addEventListener(rt::Event::SOUND_COMPLETE,
                            [&order, name](rt::Event&) { order.push_back(name); });
        playing.push_back(c);
        const double frames = (loops + 1) * (s->length() - at) * 44.1;
        ends.push_back({name, before + frames, after + kBuffer + frames});
    };
    // Each ends at least 100 ms (four device buffers) from the others, when started together.
    start(noise, "noise", 0, 0);                   // 1000 ms
    start(loop, "loop stopped", 0, 0);             // never reported
    start(loop, "loop from 250", 250, 0);          // 250 ms
    start(chime, "chime", 0, 0);                   // 50 ms
    start(noise, "noise from 400", 400, 0);        // 600 ms
    start(loop, "loop from 450, thrice", 450, 2);  // 150 ms
    playing[1]->stop();
    ends.erase(ends.begin() + 1);
    pumpUntil([&] { return order.size() >= 5; }, 10);
    pumpWhileMixing(4);
    // Started together, the order is the one of their lengths; a machine that keeps the test
    // from starting them together moves the ends, and the reports follow the ends.
    auto reported = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    ASSERT_EQ(order.size(), 5u);
    for (const End& a : ends)
        for (const End& b : ends)
            if (a.latest < b.earliest) {
                EXPECT_LT(reported(a.name), reported(b.name))
                    << a.name << " ends before " << b.name;
            }
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(mixer->streaming(), 0);
}

TEST_F(SdlMixerFixture, AStreamedPositionStartsWhereAskedAndStopsAtZero) {
    auto noise = streamed(kSounds + "noise.ogg");
    ASSERT_TRUE(noise);
    const long before = mixed;
    auto channel = noise->play(400, 1);
    ASSERT_TRUE(channel->playing());
    double first = channel->position();
    // No further on than the device mixed meanwhile, with the buffer it is mixing ahead.
    const double mixedMs = static_cast<double>(mixed - before + 2 * kBuffer) * 1000 / 44100;
    EXPECT_GE(first, 400);
    EXPECT_LT(first, 400 + mixedMs);
    for (int i = 0; i < 10; ++i) {
        pumpWhileMixing(1);
        EXPECT_GE(channel->position(), 400);  // loops come back to where it started
        EXPECT_LT(channel->position(), 1000);
    }
    channel->stop();
    EXPECT_EQ(channel->position(), 0);
}

// A streamed playback that is stopped (or whose continuation nobody takes) stops mixing at
// once, is never reported, and lets its stream go; a muted one goes on silently.
TEST_F(SdlMixerFixture, StoppingOrMutingAStreamSilencesItAtOnce) {
    auto noise = streamed(kSounds + "noise.ogg");
    ASSERT_TRUE(noise);
    enum class How { Stop, StopAfterExpectingARestart, Mute, GlobalMute };
    for (How how : {How::Stop, How::StopAfterExpectingARestart, How::Mute, How::GlobalMute}) {
        SCOPED_TRACE(static_cast<int>(how));
        sdltest::MixerRecording rec;
        int ends = 0;
        auto channel = noise->play(0, 3);  // 4 s
        if (how == How::StopAfterExpectingARestart) channel->expectRestart();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++ends; });
        pumpUntil([&] { return rec.lastLoud() >= 0; }, 5);
        pumpWhileMixing(2);
        const auto heardBefore = static_cast<std::ptrdiff_t>(rec.frames());
        if (how == How::Mute) channel->setSoundTransform({0, 0});
        if (how == How::GlobalMute) mixer->setGlobalVolume(0);
        if (how == How::Stop || how == How::StopAfterExpectingARestart) channel->stop();
        pumpWhileMixing(8);
        // Nothing loud after the change but the buffer being mixed while it was made.
        EXPECT_GT(static_cast<std::ptrdiff_t>(rec.frames()), heardBefore + 4096);
        EXPECT_LT(rec.lastLoud(), heardBefore + 2048);
        EXPECT_EQ(ends, 0);
        bool stopped = how == How::Stop || how == How::StopAfterExpectingARestart;
        EXPECT_EQ(channel->playing(), !stopped);
        EXPECT_EQ(mixer->streaming(), stopped ? 0 : 1);
        channel->stop();
        mixer->setGlobalVolume(1);
    }
    EXPECT_EQ(mixer->streaming(), 0);
}

TEST_F(SdlMixerFixture, AnExpectedRestartOfAStreamThatDoesNotComeIsStopped) {
    auto s = streamed(kTone);
    ASSERT_TRUE(s);
    auto channel = s->play();
    channel->expectRestart();
    channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++completions; });
    pumpUntil([&] { return completions > 0; }, 5);
    pumpWhileMixing(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(mixer->streaming(), 0);  // the restart begun ahead was let go
}

// Files that would be streamed: those that cannot be used or are damaged are refused at
// loading, naming the file; a file cut short after a whole page plays as far as it goes.
TEST_F(SdlMixerFixture, DamagedStreamedFilesAreRefusedNamingThemAndCutOnesPlayToTheirEnd) {
    namespace fs = std::filesystem;
    std::ifstream in(kSounds + "noise.ogg", std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string holed = good;
    for (std::size_t i = 8524; i < 8624; ++i) holed[i] = static_cast<char>(holed[i] ^ 0x5a);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // empty: it loads and plays
        double lengthMs;
    };
    const std::vector<Case> cases = {
        {"headers.ogg", good.substr(0, 3000), "is not OGG Vorbis", 0},
        {"headers-only.ogg", good.substr(0, 4030), "", 0},  // no sound: decoded whole, as before
        {"cut.ogg", good.substr(0, 10324), "", 19136 / 44.1},
        {"holed.ogg", holed, "is damaged: it has a gap in its data after frame 19136", 0},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / ("streamed-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        auto s = streamed(path, &error);
        if (*c.says) {
            EXPECT_FALSE(s);
            EXPECT_NE(error.find("\"" + path + "\" " + c.says), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(s) << error;
        EXPECT_NEAR(s->length(), c.lengthMs, 0.1);
        int ends = 0;
        auto channel = s->play();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) { ++ends; });
        pumpUntil([&] { return ends > 0; }, 5);
        pumpWhileMixing(2);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(mixer->streaming(), 0);
    }
    fs::remove_all(dir);
}

// A sound of one sample, streamed and restarted from every report as the music player does:
// nothing runs away, and it stops.
TEST_F(SdlMixerFixture, AStreamedSoundOfOneSampleRestartsAtTheMixersPaceAndStops) {
    auto one = streamed(kSounds + "onesample.ogg");
    ASSERT_TRUE(one);
    std::shared_ptr<rt::SoundChannel> channel;
    std::function<void()> start = [&] {
        channel = one->play();
        channel->expectRestart();
        channel->addEventListener(rt::Event::SOUND_COMPLETE, [&](rt::Event&) {
            ++completions;
            start();
        });
    };
    start();
    pumpUntil([&] { return completions >= 3; }, 5);
    EXPECT_GE(completions, 3);
    channel->stop();
    int after = completions;
    pumpWhileMixing(4);
    EXPECT_EQ(completions, after);
    EXPECT_EQ(mixer->playingCount(), 0);
    EXPECT_EQ(mixer->streaming(), 0);
}

}  // namespace
