#pragma once

#include "display/Clip.h"
#include "event/EventDispatcher.h"

namespace rt {
class KeyboardEvent;
}

namespace clips {

// The intro animation. At its end (frame 170) it stops and sets the root playing, which
// carries the root on to the game screen. On the desktop, Escape (the window's back key)
// while it shows does what Skip does.
class Intro : public rt::Clip {
  public:
    static constexpr int LAST_FRAME = 170;
    Intro();

  private:
    void finish();
    void listenForKeys();
    void onKey(const rt::KeyboardEvent& key);

    rt::ListenerId keyListener_ = 0;
};

}  // namespace clips
