#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/OggDecoder.h"

namespace rt {

// One playback of a sound decoded while it is mixed, instead of decoded whole beforehand. The
// file's frames are the device's (same rate, same channels): nothing is converted, so a
// playback ends exactly where its last frame is mixed. Once started it is used by the audio
// thread only.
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

    // Decodes `data` (a file that OggInfo::read checked) from `startFrame` (of the file),
    // `loops` more times from there. Null when it cannot be decoded, or its frames are not
    // the device's.
    static std::unique_ptr<SdlStream> open(std::shared_ptr<const OggData> data, Device device,
                                           std::int64_t startFrame, int loops);
    ~SdlStream();
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;

    // Adds up to `frames` frames of the sound to `out` (which holds as many device frames) and
    // returns how many: fewer when the playback ends there, its loops included.
    int mixInto(std::int16_t* out, int frames, const Gains& gains);
    // Once the playback ended: goes on from the beginning of the sound as the next one, from
    // the very next frame mixed (so the join has no gap or click). False when it cannot.
    bool restart();

  private:
    SdlStream() = default;

    std::unique_ptr<OggDecoder> decoder_;
    Device device_;
    std::int64_t startFrame_ = 0;
    int loops_ = 0;
    bool ended_ = false;
    std::vector<std::int16_t> decoded_;  // the block being mixed
    int readyFrames_ = 0;
    int readyAt_ = 0;
};

}  // namespace rt
