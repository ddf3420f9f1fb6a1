/*
 * Keeps a playback's transform and playing flag, and passes each request on to the mixer that does
 * the work. The weak mixer pointer is locked first. Once the mixer is gone, requests do nothing
 * and the position reads 0, though a new transform is still stored.
 */
#include "media/SoundChannel.h"

#include "media/Mixer.h"

namespace rt {

SoundChannel::SoundChannel(std::weak_ptr<Mixer> mixer, std::shared_ptr<const SoundSample> sample,
                           std::string name, SoundTransform transform)
    : mixer_(std::move(mixer)),
      sample_(std::move(sample)),
      name_(std::move(name)),
      transform_(transform) {}

SoundChannel::~SoundChannel() = default;

void SoundChannel::stop() {
    auto m = mixer_.lock();
    if (!m) return;
    m->stop(*this);
}

void SoundChannel::expectRestart() {
    auto m = mixer_.lock();
    if (m && playing_) m->expectRestart(*this);
}

void SoundChannel::setSoundTransform(const SoundTransform& t) {
    auto m = mixer_.lock();
    SoundTransform old = transform_;
    // Stored before apply, which is handed only the channel and not the new value.
    transform_ = t;
    if (!m) return;
    if (t.volume != old.volume) m->trace().write("sound", "volume", {t.volume});
    if (t.pan != old.pan) m->trace().write("sound", "pan", {t.pan});
    if (playing_) m->apply(*this);
}

double SoundChannel::position() const {
    auto m = mixer_.lock();
    if (!m || !playing_) return 0;
    return m->position(*this);
}

}  // namespace rt
