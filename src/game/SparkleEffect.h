#pragma once

#include "display/Clip.h"

namespace game {

// The sparkle shown over a hotspot that gives or takes an item: a 250 x 250 square from its
// origin that plays once and then takes itself off its parent. Leaving the stage early sends
// it straight to its end.
class SparkleEffect : public rt::Clip {
  public:
    static constexpr int LAST_FRAME = 33;
    static constexpr double SIZE = 250;

    SparkleEffect();

    // To the last frame, stopped (whose script removes the sparkle).
    void stopSelf(rt::Event& event);
    bool listening() const;

  private:
    void frame1();
    void lastFrame();

    bool ending_ = false;
};

}  // namespace game
