#pragma once

#include "display/Clip.h"

namespace clips {

// A two-frame control: frame 1 the normal look, frame 2 the highlighted one, both stopped.
// Frame 1 makes it a hand-pointer button whose children take no pointer events and
// subscribes its handlers; re-entering frame 1 subscribes the same handlers again, which
// leaves one subscription each.
class RolloverButton : public rt::Clip {
  public:
    RolloverButton();

    virtual void onClick(rt::Event& event);
    void onOver(rt::Event& event);
    void onOut(rt::Event& event);

  protected:
    // A step of the first frame between stopping and the button set-up.
    virtual void prepare() {}

  private:
    void frame1();
    void frame2();
};

}  // namespace clips
