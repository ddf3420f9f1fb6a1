#pragma once

#include "display/Clip.h"

namespace clips {

// The mute control of the game screen: frame 1 shows the sound on, frame 2 off. It always
// comes into being on frame 1, whatever the player's mute flag.
class MuteButton : public rt::Clip {
  public:
    MuteButton();
    void onClick(rt::Event& event);

  private:
    void frame1();
};

}  // namespace clips
