#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The stores: the wires and the insulating tape on the shelves.
class View_06 : public ShipView {
  public:
    View_06();

  private:
    void frame1();
};

}  // namespace scenario
