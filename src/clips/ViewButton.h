#pragma once

#include "display/Clip.h"

namespace clips {

// An arrow control of the game screen: its `hit` child is its hit area; pointer over shows
// the arrow's cursor shape, pointer out the resting one, a click moves to the next view.
class ViewButton : public rt::Clip {
  public:
    ViewButton();

    virtual void onOver(rt::Event& event) = 0;
    void onOut(rt::Event& event);
    virtual void onClick(rt::Event& event) = 0;

  private:
    void frame1();
};

}  // namespace clips
