#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "event/EventDispatcher.h"
#include "media/SoundTransform.h"
#include "time/Scheduler.h"

namespace rt {

class Mixer;
struct SoundSample;

// One playback of a sound. Reports sound-complete once when the playback (with its loops)
// reached its end; a stopped playback never reports. The mixer keeps a playing channel alive,
// so dropping the last reference does not stop the sound.
class SoundChannel : public EventDispatcher {
  public:
    SoundChannel(std::weak_ptr<Mixer> mixer, std::shared_ptr<const SoundSample> sample,
                 std::string name, SoundTransform transform);
    ~SoundChannel() override;

    void stop();
    // Tells the mixer that the listener of this playback's completion starts the same sound
    // again from its beginning. A backend may then start that restart itself the moment the
    // playback ends, which the listener's restart takes over, so the loop has no gap from the
    // first end on. A restart begun ahead that nobody takes over is stopped.
    void expectRestart();
    const SoundTransform& soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& t);
    // Milliseconds into the sound where the playback is now.
    double position() const;
    bool playing() const { return playing_; }
    const std::string& soundName() const { return name_; }

  private:
    friend class Mixer;
    friend class HeadlessMixer;
    friend class SdlMixer;
    friend class WebMixer;

    // What a backend keeps of the playback.
    struct Voice {
        int index = -1;           // the SDL mixer channel, or the stream when `streamed`
        bool streamed = false;    // decoded as it plays, by the backend's own stream
        std::uint64_t token = 0;  // tells this playback from later ones on the same channel
        double startedAt = 0;     // clock time of the (last) start
        double startMs = 0;
        int loops = 0;
        TimerId timer = 0;
        std::shared_ptr<void> chunk;  // a chunk made for a start offset
    };

    std::weak_ptr<Mixer> mixer_;
    std::shared_ptr<const SoundSample> sample_;
    std::string name_;
    SoundTransform transform_;
    bool playing_ = false;
    Voice voice_;
};

}  // namespace rt
