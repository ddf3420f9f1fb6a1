#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/OggDecoder.h"

namespace rt {

// One playback of a sound decoded while it is mixed, instead of decoded whole beforehand: the
// decoder of the sound's file data and, when the file's rate or channels are not the device's,
// SDL's converter. Once started it is used by the audio thread only.
class SdlStream {
  public:
    // The device's frames: 16-bit samples in the machine's byte order.
    struct Device {
        int rate = 44100;
        int channels = 2;
    };
    // Levels of the device's channels: the first two are left and right; a mono device, and
    // any channel past the second, takes `level`.
    struct Gains {
        float left = 1;
        float right = 1;
        float level = 1;
    };

    // Decodes `data` from `startFrame` (of the file), `loops` more times from there. Null when
    // it cannot be decoded or converted.
    static std::unique_ptr<SdlStream> open(std::shared_ptr<const OggDecoder::Bytes> data,
                                           Device device, std::int64_t startFrame, int loops);
    ~SdlStream();
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;

    // Adds up to `frames` frames of the sound to `out` (which holds as many device frames) and
    // returns how many: fewer when a playback ends there, which next() then takes up. With
    // `carryOn`, once the sound's data runs out it goes on from the beginning as the next
    // playback, fed to the converter with nothing flushed between the two: the join has no gap
    // or click. It carries on one playback ahead at most.
    int mixInto(std::int16_t* out, int frames, const Gains& gains, bool carryOn);
    // After a short mixInto: passes the end of the playback that ended. True when a playback
    // carried on from it; false when the sound is out.
    bool next();

  private:
    struct Converter;

    SdlStream() = default;
    bool refill(bool carryOn);
    void endAt(std::int64_t frame);

    std::unique_ptr<OggDecoder> decoder_;
    std::unique_ptr<Converter> convert_;
    Device device_;
    std::int64_t startFrame_ = 0;
    int loops_ = 0;
    bool flushed_ = false;       // no more data goes in
    std::int64_t in_ = 0;        // file frames fed, since the first playback
    std::int64_t out_ = 0;       // device frames mixed, likewise
    std::int64_t ends_[2] = {};  // device frames where playbacks end
    int endCount_ = 0;
    std::vector<std::int16_t> decoded_;    // a block in the file's channels
    std::vector<std::int16_t> converted_;  // a block in the device's, when they differ
    const std::int16_t* ready_ = nullptr;  // device frames not mixed yet
    int readyFrames_ = 0;
    int readyAt_ = 0;
};

}  // namespace rt
