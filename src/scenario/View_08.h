#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The transmitter close-up: the radio dial, whose solution calls for rescue.
class View_08 : public ShipView {
  public:
    View_08();

  private:
    void frame1();
};

}  // namespace scenario
