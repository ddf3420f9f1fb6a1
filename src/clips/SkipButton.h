#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// Skip, on the intro: goes straight to the game.
class SkipButton : public RolloverButton {
  public:
    void onClick(rt::Event& event) override;
};

}  // namespace clips
