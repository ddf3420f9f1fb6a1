/*
 * Decodes OGG Vorbis data to interleaved 16-bit samples through libvorbisfile, which fetches its
 * bytes by way of the static callbacks in State. open takes channels, rate and length from the
 * file; read, seek and verify then move the same decoding position, so their calls must not
 * overlap. verify runs through the whole stream and goes back to the beginning if it finds no
 * fault.
 */
#include "media/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace rt {

// The decoder and the bytes it reads, with libvorbisfile's read position in them.
struct OggDecoder::State {
    std::shared_ptr<const OggData> data;
    std::size_t at = 0;
    OggVorbis_File file{};
    bool opened = false;
    // The chain part whose format was last accepted; -1 matches none, so the first block is
    // checked too.
    int link = -1;
    bool failed = false;  // a seek went wrong: nothing more is read

    ~State() {
        if (opened) ov_clear(&file);
    }

    static std::size_t read(void* to, std::size_t size, std::size_t count, void* self) {
        auto* s = static_cast<State*>(self);
        if (size == 0) return 0;
        // Cannot wrap: seek refuses positions beyond the size, and read advances only by the bytes
        // it got. Only whole items are asked for: with 10 bytes left and size 4, a count of 5
        // becomes 2.
        std::size_t left = s->data->size() - s->at;
        std::size_t n = std::min(count, left / size);
        std::size_t got = n > 0 ? s->data->readAt(s->at, to, n * size) : 0;
        s->at += got;
        return got / size;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<State*>(self);
        auto size = static_cast<ogg_int64_t>(s->data->size());
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->at : size;
        ogg_int64_t to = base + offset;
        // The end itself is a valid position, since libvorbisfile seeks there to learn the length.
        if (to < 0 || to > size) return -1;
        s->at = static_cast<std::size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<State*>(self)->at); }
};

OggDecoder::OggDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::open(std::shared_ptr<const Bytes> data) {
    return open(OggData::ofBytes(std::move(data)));
}

std::unique_ptr<OggDecoder> OggDecoder::open(std::shared_ptr<const OggData> data) {
    if (!data) return nullptr;
    // On the heap because libvorbisfile keeps this address for its callbacks; moving the
    // unique_ptr later does not change it.
    auto s = std::make_unique<State>();
    s->data = std::move(data);
    // The data is shared with the caller: nothing to close.
    ov_callbacks callbacks{&State::read, &State::seek, nullptr, &State::tell};
    if (ov_open_callbacks(s.get(), &s->file, nullptr, 0, callbacks) != 0) return nullptr;
    // From here on the destructor of State clears the file, also when the check below returns
    // null.
    s->opened = true;
    const vorbis_info* info = ov_info(&s->file, -1);
    std::int64_t frames = ov_pcm_total(&s->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0) return nullptr;
    std::unique_ptr<OggDecoder> d(new OggDecoder(std::move(s)));
    d->channels_ = info->channels;
    d->rate_ = info->rate;
    d->frames_ = frames;
    return d;
}

long OggDecoder::read(std::int16_t* out, long frames) {
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    const long frameBytes = 2L * channels_;
    auto* to = reinterpret_cast<char*>(out);
    long wanted = std::max(0L, frames) * frameBytes;
    long got = 0;
    // ov_read may give less than asked, so the loop runs until the buffer is full or the data
    // ends. Each request is capped at 65536 bytes, which also keeps it within an int.
    while (!state_->failed && got < wanted) {
        int link = 0;
        long n =
            ov_read(&state_->file, to + got, static_cast<int>(std::min(wanted - got, 1L << 16)),
                    bigEndian, 2, 1, &link);
        // A gap is passed over so that playback goes on behind it; verify counts the same result
        // as a fault.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        // A chained file whose next part has other channels cannot be read as these frames.
        if (link != state_->link) {
            const vorbis_info* info = ov_info(&state_->file, link);
            // Leaving before got grows keeps the block just decoded out of the returned count.
            if (!info || info->channels != channels_) break;
            state_->link = link;
        }
        got += n;
    }
    return got / frameBytes;
}

bool OggDecoder::verify(std::string& fault) {
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    std::vector<char> block(1 << 16);
    std::int64_t frames = 0;
    for (;;) {
        int link = 0;
        long n = ov_read(&state_->file, block.data(), static_cast<int>(block.size()), bigEndian, 2,
                         1, &link);
        if (n == 0) break;
        if (n < 0) {
            fault = (n == OV_HOLE ? "has a gap in its data" : "has damaged data") +
                    std::string(" after frame ") + std::to_string(frames);
            return false;
        }
        if (link != state_->link) {
            const vorbis_info* info = ov_info(&state_->file, link);
            if (!info || info->channels != channels_ || info->rate != rate_) {
                fault = "changes its channels or rate after frame " + std::to_string(frames);
                return false;
            }
            state_->link = link;
        }
        // n is in bytes: 4096 of them in stereo are 1024 frames.
        frames += n / (2L * channels_);
    }
    // frames_ was taken from the file in open without decoding; the comparison finds a stream that
    // ends without an error but holds more or fewer frames.
    if (frames != frames_) {
        fault = "holds " + std::to_string(frames) + " frames where its pages say " +
                std::to_string(frames_);
        return false;
    }
    // Every playback goes back to the beginning (SDL_mixer's on loading, a stream's on each
    // loop): read cleanly, the file may now be sought in, and must go there.
    if (frames_ > 0 && !seek(0)) {
        fault = "cannot be played again from its beginning";
        return false;
    }
    return true;
}

bool OggDecoder::seek(std::int64_t frame) {
    // Set anew by each call, so a later good seek lifts an earlier failure. The position just
    // behind the last frame is accepted.
    state_->failed = frame < 0 || frame > frames_ || ov_pcm_seek(&state_->file, frame) != 0;
    return !state_->failed;
}

}  // namespace rt
