#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "media/HeadlessMixer.h"

namespace rt {

// Sound in the browser, through the page's Web Audio (web/audio.js). The game's clock keeps
// the time of every playback as the headless mixer does, so completion reports come when the
// game expects them; the page plays what the game's playbacks say, at the position they are
// at now. A playback the page cannot sound yet (no tap has let the audio start, the file is
// still decoding) or whose level is 0 (muted) has no source in the page, and gets one at its
// position once it can be heard. A playback whose restart is expected loops in the page
// without end, and the game's restart takes that loop over, so the music has no gap.
class WebMixer : public HeadlessMixer {
  public:
    WebMixer(Trace& trace, std::weak_ptr<Scheduler> scheduler);
    ~WebMixer() override;

    std::shared_ptr<const SoundSample> load(const std::string& path, std::string& error) override;
    bool audible() const override { return true; }

  protected:
    bool start(SoundChannel& channel, double startMs, int loops) override;
    bool adopt(SoundChannel& fresh, SoundChannel& finished) override;
    void expectRestart(SoundChannel& channel) override;
    void completed(SoundChannel& channel, bool restarted) override;
    void halt(SoundChannel& channel) override;
    void apply(SoundChannel& channel) override;

  private:
    // Stops the page's voice of `channel`, if it has one.
    void drop(const SoundChannel& channel);

    // The page's id of each file's decoded sound, by path (a file is handed over once).
    std::unordered_map<std::string, int> samples_;
    // The page's voice of each playing channel.
    std::unordered_map<const SoundChannel*, int> voices_;
    int nextVoice_ = 1;
};

}  // namespace rt
