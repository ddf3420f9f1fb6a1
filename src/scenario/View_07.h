#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The pump room: the empty ring bracket and the bilge pump switch.
class View_07 : public ShipView {
  public:
    View_07();

  private:
    void frame1();
};

}  // namespace scenario
