// One stream mixed into buffers directly, without an audio device: where its playbacks end,
// what a restart joins to, and the levels it mixes at.
#include "backend/sdl/SdlStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

const std::string kLoop = std::string(MAYDAY_FIXTURES) + "/sound/loop.ogg";      // 22050 frames
const std::string kChime = std::string(MAYDAY_FIXTURES) + "/art/chime.ogg";      // 400, 8 kHz mono
const std::string kOne = std::string(MAYDAY_FIXTURES) + "/sound/onesample.ogg";  // 1 frame
constexpr rt::SdlStream::Device kStereo{44100, 2};

std::shared_ptr<const rt::OggData> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return rt::OggData::ofBytes(std::make_shared<rt::OggDecoder::Bytes>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

Samples decoded(const std::string& path) {
    auto d = rt::OggDecoder::open(bytesOf(path));
    Samples all(static_cast<std::size_t>(d->frames() * d->channels()));
    d->read(all.data(), static_cast<long>(d->frames()));
    return all;
}

// Mixes the stream until it is out, in blocks of `block` frames, restarting it at its first
// `restarts` ends: the length of each playback in frames, and everything mixed.
struct Mixed {
    std::vector<int> playbacks;
    Samples out;
};
Mixed mixAll(rt::SdlStream& s, int restarts, int block = 1000) {
    Mixed m;
    int length = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        Samples part(static_cast<std::size_t>(block * 2));
        int n = s.mixInto(part.data(), block, {});
        m.out.insert(m.out.end(), part.begin(), part.begin() + n * 2);
        length += n;
        if (n == block) continue;
        m.playbacks.push_back(length);
        length = 0;
        if (static_cast<int>(m.playbacks.size()) > restarts || !s.restart()) break;
    }
    return m;
}

TEST(SdlStreamTest, PlaybacksEndAtTheirLastFrameAndRestartsFollowWithoutABreak) {
    struct Case {
        const char* what;
        std::string path;
        std::int64_t start;
        int loops;
        int restarts;
        std::vector<int> playbacks;  // frames of each
    };
    const std::vector<Case> cases = {
        {"once", kLoop, 0, 0, 0, {22050}},
        {"from a frame, twice more", kLoop, 50, 2, 0, {3 * 22000}},
        {"restarted twice", kLoop, 0, 0, 2, {22050, 22050, 22050}},
        {"from a frame, restarted from the beginning", kLoop, 22000, 0, 1, {50, 22050}},
        {"one sample, restarted", kOne, 0, 0, 3, {1, 1, 1, 1}},
    };
    const Samples file = decoded(kLoop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int block : {1000, 64, 1}) {
            SCOPED_TRACE(block);
            auto s = rt::SdlStream::open(bytesOf(c.path), kStereo, c.start, c.loops);
            ASSERT_TRUE(s);
            auto m = mixAll(*s, c.restarts, block);
            EXPECT_EQ(m.playbacks, c.playbacks);
            if (c.path != kLoop) continue;
            // The file's own frames, one playback after the other with nothing between.
            Samples expected;
            for (int i = 0; i <= c.loops; ++i)
                expected.insert(expected.end(), file.begin() + c.start * 2, file.end());
            for (int i = 0; i < c.restarts; ++i)
                expected.insert(expected.end(), file.begin(), file.end());
            EXPECT_TRUE(m.out == expected);
        }
    }
}

TEST(SdlStreamTest, OnlyTheDevicesOwnFramesAreStreamed) {
    EXPECT_TRUE(rt::SdlStream::open(bytesOf(kChime), {8000, 1}, 0, 0));
    EXPECT_FALSE(rt::SdlStream::open(bytesOf(kChime), kStereo, 0, 0));  // 8 kHz mono
    EXPECT_FALSE(rt::SdlStream::open(bytesOf(kLoop), {48000, 2}, 0, 0));
    EXPECT_FALSE(rt::SdlStream::open(bytesOf(kLoop), {44100, 1}, 0, 0));
    EXPECT_FALSE(rt::SdlStream::open(bytesOf(kLoop), kStereo, 22050, 0));  // past the end
}

TEST(SdlStreamTest, ItAddsAtItsLevelsToWhatIsMixedAndHoldsToTheRange) {
    struct Case {
        rt::SdlStream::Gains gains;
        std::int16_t under;  // what was in the buffer
    };
    const Case cases[] = {
        {{1, 1, 1}, 0},
        {{0.5f, 0, 1}, 0},
        {{0, 0.25f, 1}, 100},
        {{1, 1, 1}, 30000},
    };
    const Samples file = decoded(kLoop);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.gains.left << " " << c.gains.right << " over " << c.under);
        auto s = rt::SdlStream::open(bytesOf(kLoop), kStereo, 0, 0);
        Samples out(file.size(), c.under);
        ASSERT_EQ(s->mixInto(out.data(), 22050, c.gains), 22050);
        for (std::size_t i = 0; i < file.size(); ++i) {
            float g = i % 2 == 0 ? c.gains.left : c.gains.right;
            int want = std::clamp(c.under + static_cast<int>(static_cast<float>(file[i]) * g),
                                  -32768, 32767);
            ASSERT_EQ(out[i], want) << "sample " << i;
        }
    }
    // A mono device takes the level alone: pan has no side to go to.
    auto mono = rt::SdlStream::open(bytesOf(kChime), {8000, 1}, 0, 0);
    Samples out(400, 0);
    ASSERT_EQ(mono->mixInto(out.data(), 400, {0, 0, 1}), 400);
    EXPECT_EQ(out, decoded(kChime));
}

}  // namespace
