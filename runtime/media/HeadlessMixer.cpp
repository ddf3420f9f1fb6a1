/*
 * Simulates playback with a single scheduler timer per channel. start notes the clock and sets the
 * timer for the whole duration, position works out the playhead from the time elapsed, and the
 * timer ends in Mixer::complete unless halt cancels it first.
 */
#include "media/HeadlessMixer.h"

#include <cmath>

#include "media/OggInfo.h"

namespace rt {

std::shared_ptr<const SoundSample> HeadlessMixer::load(const std::string& path,
                                                       std::string& error) {
    auto info = OggInfo::read(path, error);
    if (!info) return nullptr;
    auto s = std::make_shared<SoundSample>();
    s->path = path;
    s->lengthMs = info->lengthMs;
    return s;
}

bool HeadlessMixer::start(SoundChannel& channel, double startMs, int loops) {
    auto scheduler = scheduler_.lock();
    if (!scheduler) return false;
    auto& v = channel.voice_;
    v.startedAt = scheduler->now();
    v.startMs = startMs;
    v.loops = loops;
    // Every pass begins at startMs, not at zero: a 1000 ms sound started at 200 with 2 loops takes
    // 800 * 3 = 2400 ms.
    double once = channel.sample_->lengthMs - startMs;
    std::weak_ptr<Mixer> self = weak_from_this();
    auto weakChannel = std::static_pointer_cast<SoundChannel>(channel.shared_from_this());
    std::weak_ptr<SoundChannel> which = weakChannel;
    // The callback holds weak references, so a pending timer keeps neither the mixer nor the
    // channel alive.
    v.timer = scheduler->callLater(once * (loops + 1), [self, which] {
        auto m = self.lock();
        auto c = which.lock();
        if (m && c) static_cast<HeadlessMixer&>(*m).complete(*c);
    });
    return true;
}

void HeadlessMixer::halt(SoundChannel& channel) {
    if (auto scheduler = scheduler_.lock()) scheduler->cancel(channel.voice_.timer);
    channel.voice_.timer = 0;
}

double HeadlessMixer::position(const SoundChannel& channel) const {
    auto scheduler = scheduler_.lock();
    if (!scheduler) return 0;
    const auto& v = channel.voice_;
    double once = channel.sample_->lengthMs - v.startMs;
    double elapsed = scheduler->now() - v.startedAt;
    // Avoids fmod by zero when playback starts at the very end. Otherwise, with length 1000 and
    // start 200, 1000 ms elapsed gives 200 + 200 = 400.
    if (once <= 0) return v.startMs;
    return v.startMs + std::fmod(elapsed, once);
}

}  // namespace rt
