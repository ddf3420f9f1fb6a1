// A music file through the start-up check, then as the game plays what it accepted: read to
// its end, started again from the beginning and from the middle.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "media/OggDecoder.h"
#include "media/OggInfo.h"

namespace fuzz {

namespace {

std::int64_t readToEnd(rt::OggDecoder& d) {
    std::vector<std::int16_t> block(static_cast<std::size_t>(1024 * d.channels()));
    std::int64_t frames = 0;
    for (long n; (n = d.read(block.data(), 1024)) > 0;) frames += n;
    return frames;
}

}  // namespace

void music(std::string_view input) {
    static const std::string file = [] {
        auto d = scratch() / "music";
        std::filesystem::create_directories(d);
        return (d / "GameMusic.ogg").string();
    }();
    writeFile(file, input);
    std::string error;
    auto info = rt::OggInfo::read(file, error);
    if (!info) {
        requirePlace(error, file);
        return;
    }
    auto bytes = std::make_shared<rt::OggDecoder::Bytes>(input.begin(), input.end());
    auto d = rt::OggDecoder::open(bytes);
    if (!d) fail("the check accepted a file the decoder cannot open");
    std::int64_t frames = readToEnd(*d);
    if (frames != info->frames)
        fail("the check counted " + std::to_string(info->frames) + " frames, the decoder " +
             std::to_string(frames));
    // Only a file with sound is streamed, and so sought in.
    if (info->frames == 0) return;
    // The beginning was checked; another frame may be refused (a stream from there does not
    // start), but without harm, and the beginning is still there after it.
    if (!d->seek(0)) fail("an accepted file cannot go back to its beginning");
    readToEnd(*d);
    if (d->seek(info->frames / 2)) readToEnd(*d);
    if (!d->seek(0)) fail("an accepted file cannot go back to its beginning after a seek");
    readToEnd(*d);
}

}  // namespace fuzz
