#include "media/OggDecoder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = rt::OggDecoder::Bytes;
using Samples = std::vector<std::int16_t>;

const std::string kSounds = std::string(MAYDAY_FIXTURES) + "/sound/";

std::shared_ptr<const Bytes> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<Bytes>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

// The whole file decoded at once from its path, as the sound was played before it was
// streamed: what every way of reading the stream must give.
Samples wholeFile(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return {};
    Samples all;
    char buf[8192];
    int link = 0;
    const int big = std::endian::native == std::endian::big ? 1 : 0;
    for (long n; (n = ov_read(&vf, buf, sizeof buf, big, 2, 1, &link)) != 0;) {
        if (n == OV_HOLE) continue;
        if (n < 0) break;
        const auto* s = reinterpret_cast<const std::int16_t*>(buf);
        all.insert(all.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    return all;
}

// Everything left in the decoder, read `block` frames at a time.
Samples rest(rt::OggDecoder& d, long block) {
    Samples all, part(static_cast<std::size_t>(block * d.channels()));
    for (long n; (n = d.read(part.data(), block)) > 0;)
        all.insert(all.end(), part.begin(), part.begin() + n * d.channels());
    return all;
}

struct FileCase {
    const char* file;
    std::int64_t frames;
    int channels;
    long rate;
};

const FileCase kFiles[] = {
    {"sound/loop.ogg", 22050, 2, 44100},   // one page of sound
    {"sound/noise.ogg", 44100, 2, 44100},  // three pages
    {"art/chime.ogg", 400, 1, 8000},
    {"sound/onesample.ogg", 1, 2, 44100},
};

TEST(OggDecoderTest, AnyBlockSizeGivesTheWholeFileDecode) {
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(MAYDAY_FIXTURES) + "/" + c.file;
        const Samples whole = wholeFile(path);
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(c.frames * c.channels));
        for (long block : {1L, 7L, 1024L, 100000L}) {
            SCOPED_TRACE(block);
            auto d = rt::OggDecoder::open(bytesOf(path));
            ASSERT_TRUE(d);
            EXPECT_EQ(d->frames(), c.frames);
            EXPECT_EQ(d->channels(), c.channels);
            EXPECT_EQ(d->rate(), c.rate);
            EXPECT_EQ(rest(*d, block), whole);
            std::int16_t more[2] = {};
            EXPECT_EQ(d->read(more, 1), 0);  // and stays at the end
        }
    }
}

// What a loop plays: to the end, back to a frame, on from there. The join must be the file's
// own samples on both sides, not a block boundary's or a decoder warm-up's.
TEST(OggDecoderTest, SeekingBackAfterTheEndGivesTheFileFromThatFrame) {
    for (const char* file : {"sound/noise.ogg", "sound/loop.ogg"}) {
        SCOPED_TRACE(file);
        const std::string path = std::string(MAYDAY_FIXTURES) + "/" + file;
        const Samples whole = wholeFile(path);
        auto d = rt::OggDecoder::open(bytesOf(path));
        ASSERT_TRUE(d);
        const auto frames = static_cast<std::int64_t>(whole.size() / 2);
        for (std::int64_t at : {std::int64_t{0}, std::int64_t{1}, std::int64_t{4095},
                                std::int64_t{19136}, frames / 2, frames - 1}) {
            SCOPED_TRACE(at);
            rest(*d, 1024);
            ASSERT_TRUE(d->seek(at));
            EXPECT_EQ(rest(*d, 333), Samples(whole.begin() + at * 2, whole.end()));
        }
        EXPECT_FALSE(d->seek(frames + 1));
        std::int16_t more[2] = {};
        EXPECT_EQ(d->read(more, 1), 0);  // nothing read after a seek that failed
        EXPECT_TRUE(d->seek(0));
        EXPECT_EQ(rest(*d, 1024), whole);
    }
}

// Bytes of noise.ogg: the headers, then three pages of sound ending at frames 19136, 38592 and
// 44100.
constexpr std::size_t kHeaders = 4030;
constexpr std::size_t kSecondPage = 8324;

TEST(OggDecoderTest, DamagedDataIsRefusedOrDecodedAsFarAsItGoes) {
    const auto good = bytesOf(kSounds + "noise.ogg");
    ASSERT_EQ(good->size(), 13755u);
    struct Case {
        const char* what;
        Bytes data;
        bool opens;
        std::int64_t framesAtLeast;  // decoded, when it opens
        std::int64_t framesAtMost;
    };
    Bytes holed = *good;
    for (std::size_t i = kSecondPage + 200; i < kSecondPage + 300; ++i) holed[i] ^= 0x5a;
    const std::string text = "not a sound\n";
    const std::vector<Case> cases = {
        {"nothing", {}, false, 0, 0},
        {"text", Bytes(text.begin(), text.end()), false, 0, 0},
        {"cut in the headers", Bytes(good->begin(), good->begin() + 3000), false, 0, 0},
        {"cut after the first page of sound",
         Bytes(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(kSecondPage)), true,
         19136, 19136},
        {"cut inside the second page",
         Bytes(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(kSecondPage + 2000)),
         true, 19136, 19136},
        {"a damaged page in the middle", holed, true, 19136, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = rt::OggDecoder::open(std::make_shared<Bytes>(c.data));
        ASSERT_EQ(d != nullptr, c.opens);
        if (!d) continue;
        auto frames = static_cast<std::int64_t>(rest(*d, 1024).size()) / d->channels();
        EXPECT_GE(frames, c.framesAtLeast);
        EXPECT_LE(frames, c.framesAtMost);
        EXPECT_TRUE(d->seek(0));  // and it can be played again
        EXPECT_EQ(static_cast<std::int64_t>(rest(*d, 1024).size()) / d->channels(), frames);
    }
    EXPECT_FALSE(rt::OggDecoder::open(std::shared_ptr<const Bytes>()));
}

}  // namespace
