#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The generator room: the hose, the safe code and the generator's empty lever socket.
class View_03 : public ShipView {
  public:
    View_03();

    // Whether the generator runs: the lever has been used on its socket.
    bool generatorActivated = false;

  private:
    void frame1();
};

}  // namespace scenario
