/*
 * Keeps track of the playing channels and of what happens at their end, leaving the sound itself
 * to a backend's start, adopt, apply and halt. playing_ shares ownership of each channel, so a
 * sound goes on when the game drops its own reference. A backend reports an end through complete;
 * a play call made by a listener during that report finds the ending channel in completing_ and
 * may continue its sound.
 */
#include "media/Mixer.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "log/DebugLog.h"

namespace rt {

Mixer::~Mixer() = default;

void Mixer::setGlobalVolume(double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    trace_.write("sound", "global", {volume});
    global_ = volume;
    for (auto& [key, channel] : playing_) apply(*channel);
}

std::shared_ptr<SoundChannel> Mixer::play(const std::shared_ptr<const SoundSample>& sample,
                                          const std::string& name, double startMs, int loops,
                                          const SoundTransform& transform) {
    auto channel = std::make_shared<SoundChannel>(weak_from_this(), sample, name, transform);
    trace_.write("sound", "play", {TraceArg::word(name)});
    if (transform.volume != 1) trace_.write("sound", "volume", {transform.volume});
    if (transform.pan != 0) trace_.write("sound", "pan", {transform.pan});
    if (!sample) return channel;
    startMs = std::clamp(startMs, 0.0, sample->lengthMs);
    loops = std::max(0, loops);
    bool restart = completing_ && completing_->sample_ == sample;
    if (restart && sample->lengthMs <= 0) {
        // Started again from its own end, it would end again at the same instant, for ever.
        DebugLog::warn("sound " + std::string(name) + ": \"" + sample->path +
                       "\" has no length; it plays once");
        return channel;
    }
    if (restart) {
        restarted_ = true;
        restarting(*sample);
    }
    // Only a restart from 0 without loops may take over what the backend already began; other
    // starts need their own position or loop count.
    bool adopted = restart && startMs == 0 && loops == 0 && adopt(*channel, *completing_);
    if (!adopted && !start(*channel, startMs, loops)) return channel;
    channel->playing_ = true;
    playing_[channel.get()] = channel;
    apply(*channel);
    return channel;
}

void Mixer::stop(SoundChannel& channel) {
    trace_.write("sound", "stop");
    auto it = playing_.find(&channel);
    if (it == playing_.end()) return;
    // The map entry may be the last owner, and channel is still used after the erase.
    auto keep = it->second;
    playing_.erase(it);
    channel.playing_ = false;
    halt(channel);
}

void Mixer::complete(SoundChannel& channel) {
    auto it = playing_.find(&channel);
    if (it == playing_.end()) return;  // stopped meanwhile: never reported
    auto keep = it->second;
    playing_.erase(it);
    channel.playing_ = false;
    // Saved and put back because a listener may bring about another completion inside this one;
    // the outer report then still finds its own channel and flag.
    SoundChannel* outer = completing_;
    bool outerRestarted = restarted_;
    completing_ = &channel;
    restarted_ = false;
    Event e(Event::SOUND_COMPLETE);
    channel.dispatchEvent(e);
    bool restarted = restarted_;
    completing_ = outer;
    restarted_ = outerRestarted;
    completed(channel, restarted);
}

}  // namespace rt
