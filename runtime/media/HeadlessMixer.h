#pragma once

#include <memory>

#include "media/Mixer.h"
#include "time/Scheduler.h"

namespace rt {

// Plays nothing, but every playback lasts as long as its sound really is, on the scheduler's
// clock: completion reports come at exact times, so loops and their timing are testable.
class HeadlessMixer : public Mixer {
  public:
    HeadlessMixer(Trace& trace, std::weak_ptr<Scheduler> scheduler)
        : Mixer(trace), scheduler_(std::move(scheduler)) {}

    std::shared_ptr<const SoundSample> load(const std::string& path, std::string& error) override;

  protected:
    bool start(SoundChannel& channel, double startMs, int loops) override;
    void halt(SoundChannel& channel) override;
    void apply(SoundChannel&) override {}
    double position(const SoundChannel& channel) const override;

  private:
    std::weak_ptr<Scheduler> scheduler_;
};

}  // namespace rt
