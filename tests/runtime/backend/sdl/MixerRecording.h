#pragma once

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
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
    // The same frames as they were played: left and right sample of each.
    std::vector<Sint16> samples() {
        std::lock_guard lock(mutex_);
        auto [first, last] = loudPart();
        std::vector<Sint16> part;
        part.reserve(static_cast<std::size_t>(2 * (last - first)));
        for (std::ptrdiff_t i = 2 * first; i < 2 * last; ++i)
            part.push_back(samples_[static_cast<std::size_t>(i)]);
        return part;
    }
    // Frames recorded so far, and the last loud one among them (-1: none yet).
    std::size_t frames() {
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    std::ptrdiff_t lastLoud() {
        std::lock_guard lock(mutex_);
        auto [first, last] = loudPart();
        return last - 1;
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

    std::pair<std::ptrdiff_t, std::ptrdiff_t> loudPart() const {
        auto loud = [](int level) { return level >= kLoud; };
        auto first = std::find_if(frames_.begin(), frames_.end(), loud);
        auto last = std::find_if(frames_.rbegin(), frames_.rend(), loud).base();
        if (first >= last) return {0, 0};
        return {first - frames_.begin(), last - frames_.begin()};
    }

    static void tap(void* self, Uint8* stream, int len) {
        auto* r = static_cast<MixerRecording*>(self);
        auto* s = reinterpret_cast<const Sint16*>(stream);
        std::lock_guard lock(r->mutex_);
        for (int i = 0; i + 1 < len / 2; i += 2) {
            r->frames_.push_back(std::max(std::abs(s[i]), std::abs(s[i + 1])));
            r->samples_.push_back(s[i]);
            r->samples_.push_back(s[i + 1]);
        }
    }

    std::mutex mutex_;
    std::vector<int> frames_;
    std::vector<Sint16> samples_;
};

}  // namespace sdltest
