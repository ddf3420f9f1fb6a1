#pragma once

#include "display/Clip.h"

namespace clips {

// The intro animation. At its end (frame 170) it stops and sets the root playing, which
// carries the root on to the game screen.
class Intro : public rt::Clip {
  public:
    static constexpr int LAST_FRAME = 170;
    Intro();

  private:
    void finish();
};

}  // namespace clips
