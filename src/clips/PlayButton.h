#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// Play, on the menu: starts the intro.
class PlayButton : public RolloverButton {
  public:
    void onClick(rt::Event& event) override;
};

}  // namespace clips
