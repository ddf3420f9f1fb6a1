#pragma once

#include <memory>

#include "display/Clip.h"
#include "time/Timer.h"

namespace clips {

// The game-over animation (the art's symbol `Over`): it plays its timeline once (the call going
// out, then the rescue) and stops on its last frame, where what goes on moving loops on timelines
// of its own. 2000 ms after it first showed, the root moves on one frame (to where Replay is).
class GameOver : public rt::Clip {
  public:
    static constexpr double DELAY_MS = 2000;
    GameOver();

    std::shared_ptr<rt::Timer> timer;

    void onTimer(rt::TimerEvent& event);

  private:
    void frame1();
    void lastFrame();
};

}  // namespace clips
