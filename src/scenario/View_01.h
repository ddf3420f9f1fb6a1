#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The main deck: the ring pump on the planks and the deckhouse door to the cabin.
class View_01 : public ShipView {
  public:
    View_01();

  private:
    void frame1();
};

}  // namespace scenario
