#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The flooded companionway. Frame 1 shows it under water with nothing to do; the pump in the
// pump room moves it to frame 2, pumped dry, with the magnetic patch and the locked door.
class View_02 : public ShipView {
  public:
    View_02();

  private:
    void frame1();
    void frame2();
};

}  // namespace scenario
