#pragma once

#include "display/Clip.h"

namespace clips {

// A clip whose pointer area is its `hit` child (the art's symbol `scene01`).
class HitAreaClip : public rt::Clip {
  public:
    HitAreaClip();

  private:
    void frame1();
};

}  // namespace clips
