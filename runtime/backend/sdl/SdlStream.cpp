#include "backend/sdl/SdlStream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Frames decoded at once: a fraction of a device buffer's worth of work for the audio thread.
constexpr int kBlockFrames = 1024;

}  // namespace

struct SdlStream::Converter {
    SDL_AudioStream* stream = nullptr;
    ~Converter() {
        if (stream) SDL_FreeAudioStream(stream);
    }
};

std::unique_ptr<SdlStream> SdlStream::open(std::shared_ptr<const OggDecoder::Bytes> data,
                                           Device device, std::int64_t startFrame, int loops) {
    if (device.rate <= 0 || device.channels <= 0) return nullptr;
    auto decoder = OggDecoder::open(std::move(data));
    if (!decoder || startFrame >= decoder->frames() || !decoder->seek(startFrame)) return nullptr;
    std::unique_ptr<SdlStream> s(new SdlStream());
    s->device_ = device;
    s->startFrame_ = startFrame;
    s->loops_ = std::max(0, loops);
    s->decoded_.resize(static_cast<std::size_t>(kBlockFrames * decoder->channels()));
    if (decoder->rate() != device.rate || decoder->channels() != device.channels) {
        s->convert_ = std::make_unique<Converter>();
        s->convert_->stream =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(decoder->channels()),
                               static_cast<int>(decoder->rate()), AUDIO_S16SYS,
                               static_cast<Uint8>(device.channels), device.rate);
        if (!s->convert_->stream) return nullptr;
        s->converted_.resize(static_cast<std::size_t>(kBlockFrames * device.channels));
    }
    s->decoder_ = std::move(decoder);
    return s;
}

SdlStream::~SdlStream() = default;

// The device frame where a playback whose data ends at file frame `in_` ends.
void SdlStream::endAt(std::int64_t frame) {
    if (endCount_ < 2) ends_[endCount_++] = frame;
}

// Makes the next device frames ready; false when there are none (the data ran out and what
// was converted of it is mixed).
bool SdlStream::refill(bool carryOn) {
    readyAt_ = readyFrames_ = 0;
    const int frameBytes = 2 * device_.channels;
    for (;;) {
        if (convert_) {
            int got = SDL_AudioStreamGet(convert_->stream, converted_.data(),
                                         static_cast<int>(converted_.size() * 2));
            if (got < 0) return false;
            readyFrames_ = got / frameBytes;
            if (readyFrames_ > 0) {
                ready_ = converted_.data();
                return true;
            }
        }
        if (flushed_) return false;
        long n = decoder_->read(decoded_.data(), kBlockFrames);
        if (n == 0) {
            if (loops_ > 0 && decoder_->seek(startFrame_)) {
                --loops_;
                continue;
            }
            // All of this playback's data is in: it ends where its last frame comes out.
            endAt(static_cast<std::int64_t>(std::llround(static_cast<double>(in_) * device_.rate /
                                                         static_cast<double>(decoder_->rate()))));
            if (carryOn && endCount_ == 1 && decoder_->seek(0)) {
                startFrame_ = 0;
                loops_ = 0;
                continue;
            }
            flushed_ = true;
            if (convert_) SDL_AudioStreamFlush(convert_->stream);
            continue;
        }
        in_ += n;
        if (!convert_) {
            ready_ = decoded_.data();
            readyFrames_ = static_cast<int>(n);
            return true;
        }
        if (SDL_AudioStreamPut(convert_->stream, decoded_.data(),
                               static_cast<int>(n * 2 * decoder_->channels())) != 0)
            return false;
    }
}

int SdlStream::mixInto(std::int16_t* out, int frames, const Gains& gains, bool carryOn) {
    const int channels = device_.channels;
    auto gainOf = [&](int c) {
        if (channels == 1 || c > 1) return gains.level;
        return c == 0 ? gains.left : gains.right;
    };
    int done = 0;
    while (done < frames && !(endCount_ > 0 && out_ >= ends_[0])) {
        if (readyAt_ == readyFrames_ && !refill(carryOn)) {
            // Out of sound: whatever playback was still due ends here.
            if (endCount_ == 0) endAt(out_);
            for (int i = 0; i < endCount_; ++i) ends_[i] = std::min(ends_[i], out_);
            break;
        }
        auto n = std::min(frames - done, readyFrames_ - readyAt_);
        if (endCount_ > 0) n = static_cast<int>(std::min<std::int64_t>(n, ends_[0] - out_));
        std::int16_t* to = out + static_cast<std::ptrdiff_t>(done) * channels;
        const std::int16_t* from = ready_ + static_cast<std::ptrdiff_t>(readyAt_) * channels;
        for (int f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Added to what is mixed already, and held to the range at full scale.
                int v = *to + static_cast<int>(static_cast<float>(*from++) * gainOf(c));
                *to++ = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
            }
        }
        done += n;
        readyAt_ += n;
        out_ += n;
    }
    return done;
}

bool SdlStream::next() {
    if (endCount_ == 0) return !flushed_;
    ends_[0] = ends_[1];
    --endCount_;
    // A playback follows when more data was fed, or still can be.
    return endCount_ > 0 || !flushed_;
}

}  // namespace rt
