#pragma once

#include "scenario/ShipView.h"

namespace scenario {

// The radio room: the microphone on the floor, the torn aerial lead, the empty microphone hook
// and the tuning panel.
class View_05 : public ShipView {
  public:
    View_05();

    // Both repairs done.
    bool radioFixed = false;

    // Opens the way to the tuning panel once the radio is repaired, the radio frequency is
    // held and the generator runs; otherwise does nothing. Each event that completes one of
    // the three calls it, so the way is bound once, by the last of them. It also lights the
    // set's POWER lamp while the repaired radio has power.
    void initRadio();

  private:
    void frame1();
    // Shows a repair and re-judges the radio.
    void repaired(const char* part);
};

}  // namespace scenario
