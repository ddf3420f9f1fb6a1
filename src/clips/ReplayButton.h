#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// Replay, once the game is won: back to the menu.
class ReplayButton : public RolloverButton {
  public:
    void onClick(rt::Event& event) override;
};

}  // namespace clips
