#pragma once

#include "display/Clip.h"

namespace clips {

// The logotype: a hand-pointer button whose click does nothing in this game. Its timeline is
// left running.
class Logotype : public rt::Clip {
  public:
    Logotype();
    void onMouseClick(rt::Event& event);

  private:
    void frame1();
};

}  // namespace clips
