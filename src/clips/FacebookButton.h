#pragma once

#include "display/Clip.h"

namespace clips {

// The Facebook control on the menu (the art's symbol `facebookBtn`): a hand-pointer button whose
// click does nothing in this game. Its second look exists in the art; nothing selects it.
class FacebookButton : public rt::Clip {
  public:
    FacebookButton();
    void onClick(rt::Event& event);

  private:
    void frame1();
};

}  // namespace clips
