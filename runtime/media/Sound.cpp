/*
 * Pairs a sample loaded by the mixer with a name, and forwards each play to that mixer. The mixer
 * is held weakly, so a sound may outlive it. Its length still comes from the sample then, while
 * play returns a channel that is not playing.
 */
#include "media/Sound.h"

#include "media/Mixer.h"

namespace rt {

std::shared_ptr<Sound> Sound::load(const std::shared_ptr<Mixer>& mixer, const std::string& path,
                                   std::string name, std::string* error) {
    std::string message;
    std::shared_ptr<const SoundSample> sample;
    if (!mixer)
        message = "no mixer to load sound \"" + path + "\"";
    else
        sample = mixer->load(path, message);
    // A missing mixer and a failed load both leave sample null, so one exit serves both.
    if (!sample) {
        if (error) *error = message;
        return nullptr;
    }
    return std::make_shared<Sound>(mixer, std::move(sample), std::move(name));
}

Sound::Sound(std::weak_ptr<Mixer> mixer, std::shared_ptr<const SoundSample> sample,
             std::string name)
    : mixer_(std::move(mixer)), sample_(std::move(sample)), name_(std::move(name)) {}

double Sound::length() const {
    return sample_ ? sample_->lengthMs : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops,
                                          const SoundTransform& transform) const {
    auto m = mixer_.lock();
    if (!m)
        return std::make_shared<SoundChannel>(std::weak_ptr<Mixer>{}, sample_, name_, transform);
    return m->play(sample_, name_, startMs, loops, transform);
}

}  // namespace rt
