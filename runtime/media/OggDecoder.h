#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/OggData.h"

namespace rt {

// Decodes an OGG Vorbis file a block at a time, as 16-bit interleaved frames in
// the machine's byte order: what a sound played as it is decoded reads, instead of keeping the
// whole decoded sound.
class OggDecoder {
  public:
    using Bytes = OggData::Bytes;

    // Null when `data` is not OGG Vorbis (or has no length). The decoder shares `data`.
    static std::unique_ptr<OggDecoder> open(std::shared_ptr<const OggData> data);
    static std::unique_ptr<OggDecoder> open(std::shared_ptr<const Bytes> data);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int channels() const { return channels_; }
    long rate() const { return rate_; }
    // The file's frames (one sample per channel).
    std::int64_t frames() const { return frames_; }

    // Decodes up to `frames` frames into `out` (room for channels() samples a frame); returns
    // how many, 0 at the end of the data. A hole in the data is skipped, as a player does;
    // data damaged beyond that ends the sound there.
    long read(std::int16_t* out, long frames);
    // Goes to `frame` of the file, exactly; false when it cannot, and nothing more is read.
    // Only for a file that verify() passed: libvorbisfile's seek may read out of bounds on
    // damaged pages that a read from the beginning goes through unharmed.
    bool seek(std::int64_t frame);

    // Decodes the whole file once, from here to its end, as the check of a file before it is
    // played: false, with what is wrong, when the data has a hole or an error, a part of
    // other channels or another rate, or other frames than the file's own count, or when
    // it cannot go back to its beginning then. Passed, it is at its beginning again.
    bool verify(std::string& fault);

  private:
    struct State;
    explicit OggDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    int channels_ = 0;
    long rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace rt
