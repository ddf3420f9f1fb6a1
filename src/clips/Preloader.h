#pragma once

#include "display/Clip.h"

namespace clips {

// The preloader (the art's symbol `preloadercopy`): frames 1 to 100 stand for the loaded
// percentage; it plays on to frame 124, which stops it and sends the root to frame 2, on its way to
// the menu.
class Preloader : public rt::Clip {
  public:
    static constexpr int LAST_FRAME = 124;
    Preloader();

  private:
    void finish();
};

}  // namespace clips
