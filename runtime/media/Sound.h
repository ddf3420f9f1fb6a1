#pragma once

#include <memory>
#include <string>

#include "media/SoundChannel.h"
#include "media/SoundTransform.h"

namespace rt {

class Mixer;
struct SoundSample;

// A sound loaded from an OGG Vorbis file, played through a mixer.
class Sound {
  public:
    // Null, with a message naming the file in `error`, when the file cannot be loaded.
    static std::shared_ptr<Sound> load(const std::shared_ptr<Mixer>& mixer, const std::string& path,
                                       std::string name, std::string* error = nullptr);

    Sound(std::weak_ptr<Mixer> mixer, std::shared_ptr<const SoundSample> sample, std::string name);

    const std::string& name() const { return name_; }
    // Length in milliseconds.
    double length() const;

    // Plays from `startMs`, then `loops` more times from there. Returns the playback, which is
    // not playing when the sound cannot be played (no mixer, no free channel).
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                       const SoundTransform& transform = {}) const;

  private:
    std::weak_ptr<Mixer> mixer_;
    std::shared_ptr<const SoundSample> sample_;
    std::string name_;
};

}  // namespace rt
