#pragma once

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace sdltest {

// What the open SDL mixer gives the device to play, as the loudest of both sides frame by
// frame, recorded from the moment it is made until it goes.
class MixerRecording {
  public:
    MixerRecording() { Mix_SetPostMix(&MixerRecording::tap, this); }
    ~MixerRecording() { Mix_SetPostMix(nullptr, nullptr); }
    MixerRecording(const MixerRecording&) = delete;
    MixerRecording& operator=(const MixerRecording&) = delete;

    // Frames from the first loud one to the last (the sound itself, without the device's
    // silence before and after it).
    std::vector<int> sound() {
        std::lock_guard lock(mutex_);
        auto loud = [](int level) { return level >= kLoud; };
        auto first = std::find_if(frames_.begin(), frames_.end(), loud);
        auto last = std::find_if(frames_.rbegin(), frames_.rend(), loud).base();
        return first < last ? std::vector<int>(first, last) : std::vector<int>{};
    }
    // Runs of at least `frames` silent frames within the sound. A sine is near zero for at
    // most one frame at each crossing, so two silent frames in a row are already a gap.
    int gaps(int frames) {
        int gaps = 0, run = 0;
        for (int level : sound()) {
            run = level < kSilent ? run + 1 : 0;
            if (run == frames) ++gaps;
        }
        return gaps;
    }

  private:
    static constexpr int kLoud = 1000;
    static constexpr int kSilent = 200;

    static void tap(void* self, Uint8* stream, int len) {
        auto* r = static_cast<MixerRecording*>(self);
        auto* s = reinterpret_cast<const Sint16*>(stream);
        std::lock_guard lock(r->mutex_);
        for (int i = 0; i + 1 < len / 2; i += 2)
            r->frames_.push_back(std::max(std::abs(s[i]), std::abs(s[i + 1])));
    }

    std::mutex mutex_;
    std::vector<int> frames_;
};

}  // namespace sdltest
