#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The safe close-up: frame 1 the shut safe with its keypad, frame 2 the open safe with the
// radio frequency card.
class View_09 : public ShipView {
  public:
    View_09();

  private:
    void frame1();
    void frame2();
};

}  // namespace scenario
