#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The captain's cabin, the second hub: the lever under the desk and the wall safe.
class View_04 : public ShipView {
  public:
    View_04();

    // Opens the way into the safe close-up, once the safe code is held.
    void initSafeView();

  private:
    void frame1();
};

}  // namespace scenario
