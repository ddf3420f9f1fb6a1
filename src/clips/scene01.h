#pragma once

#include "display/Clip.h"

namespace clips {

// A clip whose pointer area is its `hit` child.
class scene01 : public rt::Clip {
  public:
    scene01();

  private:
    void frame1();
};

}  // namespace clips
