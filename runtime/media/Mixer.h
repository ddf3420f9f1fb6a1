#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "log/Trace.h"
#include "media/SoundChannel.h"
#include "media/SoundTransform.h"

namespace rt {

// Decoded or described sound data, as a backend loaded it.
struct SoundSample {
    virtual ~SoundSample() = default;
    std::string path;
    double lengthMs = 0;
};

// Plays sounds: the audio device (or its headless stand-in), the global volume, and the
// playing channels. Completion reports reach listeners on the game thread only.
class Mixer : public std::enable_shared_from_this<Mixer> {
  public:
    explicit Mixer(Trace& trace) : trace_(trace) {}
    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Volume applied on top of every channel's own (0 .. 1).
    void setGlobalVolume(double volume);
    double globalVolume() const { return global_; }

    // Loads an OGG Vorbis file; null, with a message naming the file, when it cannot.
    virtual std::shared_ptr<const SoundSample> load(const std::string& path,
                                                    std::string& error) = 0;
    // Hands reports from the audio thread to the game (the window loop calls it each pass).
    virtual void pump() {}
    // Whether sound is really heard (false for the headless stand-in).
    virtual bool audible() const { return false; }

    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const SoundSample>& sample,
                                       const std::string& name, double startMs, int loops,
                                       const SoundTransform& transform);
    int playingCount() const { return static_cast<int>(playing_.size()); }

  protected:
    friend class SoundChannel;

    // Starts the playback in the backend; false when no channel is free.
    virtual bool start(SoundChannel& channel, double startMs, int loops) = 0;
    // Takes over a continuation that the backend already started for `finished`, when the
    // game restarts the same sound from its completion report. False when there is none.
    virtual bool adopt(SoundChannel& fresh, SoundChannel& finished) {
        (void)fresh;
        (void)finished;
        return false;
    }
    // The playback's completion listener will start its sound again (SoundChannel::expectRestart).
    virtual void expectRestart(SoundChannel& channel) { (void)channel; }
    // The game starts `sample` again from its completion report (before start or adopt).
    virtual void restarting(const SoundSample& sample) { (void)sample; }
    // Called after a completion report was dispatched; `restarted` tells whether a listener
    // started the same sound again meanwhile.
    virtual void completed(SoundChannel& channel, bool restarted) {
        (void)channel;
        (void)restarted;
    }
    virtual void halt(SoundChannel& channel) = 0;
    // Applies the channel's volume (times the global one) and pan.
    virtual void apply(SoundChannel& channel) = 0;
    virtual double position(const SoundChannel& channel) const = 0;

    // For backends: the playback reached its end. Dispatches the report once.
    void complete(SoundChannel& channel);
    void stop(SoundChannel& channel);
    Trace& trace() { return trace_; }
    std::shared_ptr<SoundChannel> playingChannel(const SoundChannel* c) const {
        auto it = playing_.find(c);
        return it == playing_.end() ? nullptr : it->second;
    }

  private:
    Trace& trace_;
    double global_ = 1;
    std::unordered_map<const SoundChannel*, std::shared_ptr<SoundChannel>> playing_;
    SoundChannel* completing_ = nullptr;
    bool restarted_ = false;
};

}  // namespace rt
