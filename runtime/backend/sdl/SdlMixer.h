#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "media/Mixer.h"

namespace rt {

class Runtime;

// Sound through SDL2_mixer. Completion comes from the audio thread and is handed to the game
// thread through a locked queue that pump() drains. A playback whose restart is expected, or
// of a sound that was restarted from its own completion report before, is started again on
// its channel by the audio thread itself the moment it ends, within the same mixing pass, and
// the game's restart adopts that running continuation: loops done that way have no gap (a
// restart from the game thread would start a buffer later).
class SdlMixer : public Mixer {
  public:
    // Opens the audio device; null (with the reason in `error`) when there is none.
    static std::shared_ptr<SdlMixer> open(Trace& trace, std::string& error);
    ~SdlMixer() override;

    std::shared_ptr<const SoundSample> load(const std::string& path, std::string& error) override;
    void pump() override;
    bool audible() const override { return true; }

    explicit SdlMixer(Trace& trace);

  protected:
    bool start(SoundChannel& channel, double startMs, int loops) override;
    bool adopt(SoundChannel& fresh, SoundChannel& finished) override;
    void expectRestart(SoundChannel& channel) override;
    void restarting(const SoundSample& sample) override;
    void completed(SoundChannel& channel, bool restarted) override;
    void halt(SoundChannel& channel) override;
    void apply(SoundChannel& channel) override;
    double position(const SoundChannel& channel) const override;

  private:
    struct VoiceState {
        std::uint64_t token = 0;  // the playback that owns the channel; 0 = none
        bool halting = false;     // the next finish is our own halt, not an end
        bool speculate = false;   // restart the chunk when it ends
        bool continued = false;   // a restart is running that no playback owns yet
        void* chunk = nullptr;    // Mix_Chunk to restart
        std::uint64_t startedAt = 0;
    };
    struct Report {
        int voice;
        std::uint64_t token;
    };
    static void channelFinished(int voice);
    void finished(int voice);
    int freeVoice();
    void haltVoice(int voice);

    std::mutex mutex_;
    std::vector<VoiceState> voices_;
    std::deque<Report> reports_;
    std::uint64_t nextToken_ = 0;
    std::unordered_map<std::uint64_t, std::weak_ptr<SoundChannel>> byToken_;
    std::shared_ptr<void> device_;
};

// The mixer for a window: SDL2_mixer when an audio device opens, otherwise the headless
// stand-in (silent, with one warning on standard error).
std::shared_ptr<Mixer> openAudio(Trace& trace, std::weak_ptr<Scheduler> scheduler);
// Installs that mixer on the runtime. Call it before any sound is made: a sound plays through
// the mixer it was made with.
void installAudio(Runtime& runtime);

}  // namespace rt
