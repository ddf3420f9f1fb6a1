#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "backend/sdl/SdlStream.h"
#include "media/Mixer.h"

namespace rt {

class Runtime;

// Sound through SDL2_mixer. Completion comes from the audio thread and is handed to the game
// thread through a locked queue that pump() drains. A playback whose restart is expected, or
// of a sound that was restarted from its own completion report before, is started again on
// its channel by the audio thread itself the moment it ends, within the same mixing pass, and
// the game's restart adopts that running continuation: loops done that way have no gap (a
// restart from the game thread would start a buffer later).
//
// Short sounds (the effects) are decoded whole when loaded and played on SDL_mixer's
// channels. Long ones (the music) would cost megabytes decoded: the mixer keeps their file's
// bytes instead and decodes them as they play, in streams of its own that SDL_mixer's music
// hook mixes first in every pass. A stream's expected restart goes on in the same stream from
// the next frame, so its loop is seamless to the sample. Streams are not converted: a long
// sound of another rate or other channels than the device's is decoded whole, as before.
class SdlMixer : public Mixer {
  public:
    // Sounds longer than this are streamed: 5 s is under 1 MB decoded, more than any effect.
    static constexpr double kStreamLongerThanMs = 5000;

    // Opens the audio device; null (with the reason in `error`) when there is none.
    static std::shared_ptr<SdlMixer> open(Trace& trace, std::string& error);
    ~SdlMixer() override;

    std::shared_ptr<const SoundSample> load(const std::string& path, std::string& error) override;
    void pump() override;
    bool audible() const override { return true; }
    // Sounds loaded from now on are streamed when longer than `ms` (kStreamLongerThanMs at
    // first). A device that does not mix 16-bit samples streams nothing.
    void streamLongerThan(double ms) { streamLongerThanMs_ = ms; }
    // Streams being mixed now, a continuation begun ahead included.
    int streaming() const;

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
    // What a channel and a stream both keep of the playback they mix.
    struct Playback {
        std::uint64_t token = 0;  // the playback that owns the voice; 0 = none
        bool speculate = false;   // restart the sound when it ends
        bool continued = false;   // a restart is running that no playback owns yet
        std::uint64_t startedAt = 0;
    };
    struct VoiceState : Playback {
        bool halting = false;   // the next finish is our own halt, not an end
        void* chunk = nullptr;  // Mix_Chunk to restart
    };
    // A stream that the audio thread mixes; the voice is free when it has none.
    struct StreamState : Playback {
        std::unique_ptr<SdlStream> stream;
        SdlStream::Gains gains;
    };
    struct Report {
        int voice;
        std::uint64_t token;
    };
    static void channelFinished(int voice);
    static void mixStreams(void* self, std::uint8_t* out, int bytes);
    void finished(int voice);
    void mix(std::int16_t* out, int frames);
    int freeVoice();
    void haltVoice(int voice);
    bool startStream(SoundChannel& channel, double startMs, int loops);
    // Makes `channel` the playback on `voice` (a channel's, or a stream's).
    void bind(SoundChannel& channel, int voice, bool streamed, std::uint64_t token,
              std::uint64_t startedAt, double startMs, int loops);
    // The bookkeeping of the voice that plays `voice` (under the lock).
    Playback& playbackOf(const SoundChannel::Voice& voice);
    SdlStream::Gains gainsOf(const SoundChannel& channel) const;

    mutable std::mutex mutex_;
    std::vector<VoiceState> voices_;
    std::vector<StreamState> streams_;
    SdlStream::Device spec_;
    bool streams16_ = false;  // the device mixes 16-bit samples, which the streams write
    double streamLongerThanMs_ = kStreamLongerThanMs;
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
