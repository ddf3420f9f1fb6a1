/*
 * Decodes a sound block by block and adds it, scaled by its gains, to a buffer of device samples.
 * mixInto() refills the block from the decoder once it is used up and keeps its place between
 * calls, so a request need not match the block size. When the decoder runs dry it loops or marks
 * the end, and only then can restart() reuse the decoder.
 */
#include "backend/sdl/SdlStream.h"

#include <algorithm>

namespace rt {

namespace {

// Frames decoded at once: a device buffer's worth, a fraction of a millisecond of work.
constexpr int kBlockFrames = 1024;

}  // namespace

std::unique_ptr<SdlStream> SdlStream::open(std::shared_ptr<const OggData> data, Device device,
                                           std::int64_t startFrame, int loops) {
    auto decoder = OggDecoder::open(std::move(data));
    if (!decoder || decoder->rate() != device.rate || decoder->channels() != device.channels)
        return nullptr;
    // A start at or past the last frame is refused, so looping back to startFrame_ always has
    // something to play.
    if (startFrame >= decoder->frames() || !decoder->seek(startFrame)) return nullptr;
    std::unique_ptr<SdlStream> s(new SdlStream());
    s->device_ = device;
    s->startFrame_ = startFrame;
    s->loops_ = std::max(0, loops);
    s->decoded_.resize(static_cast<std::size_t>(kBlockFrames * device.channels));
    s->decoder_ = std::move(decoder);
    return s;
}

SdlStream::~SdlStream() = default;

int SdlStream::mixInto(std::int16_t* out, int frames, const Gains& gains) {
    const int channels = device_.channels;
    auto gainOf = [&](int c) {
        if (channels == 1 || c > 1) return gains.level;
        return c == 0 ? gains.left : gains.right;
    };
    int done = 0;
    while (done < frames && !ended_) {
        if (readyAt_ == readyFrames_) {
            readyAt_ = 0;
            readyFrames_ = static_cast<int>(decoder_->read(decoded_.data(), kBlockFrames));
            if (readyFrames_ > 0) continue;
            // A failed seek ends the playback, whatever loops remain.
            if (loops_ > 0 && decoder_->seek(startFrame_)) {
                --loops_;
                continue;
            }
            // The end shows only on an empty read: if the last frame just fills `out`, this call
            // returns `frames` and the next returns 0.
            ended_ = true;
            break;
        }
        // With 1024 frames ready and 1000 asked, 24 stay for the next call.
        int n = std::min(frames - done, readyFrames_ - readyAt_);
        std::int16_t* to = out + static_cast<std::ptrdiff_t>(done) * channels;
        const std::int16_t* from =
            decoded_.data() + static_cast<std::ptrdiff_t>(readyAt_) * channels;
        for (int f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Added to what is mixed already, and held to the range at full scale.
                int v = *to + static_cast<int>(static_cast<float>(*from++) * gainOf(c));
                *to++ = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
            }
        }
        done += n;
        readyAt_ += n;
    }
    return done;
}

bool SdlStream::restart() {
    // The empty read left no frames ready, so the next mixInto() decodes from frame 0.
    if (!ended_ || !decoder_->seek(0)) return false;
    startFrame_ = 0;
    loops_ = 0;
    ended_ = false;
    return true;
}

}  // namespace rt
