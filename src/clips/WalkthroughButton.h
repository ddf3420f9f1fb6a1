#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// Walkthrough, on the menu: opens the walkthrough page.
class WalkthroughButton : public RolloverButton {
  public:
    void onClick(rt::Event& event) override;
};

}  // namespace clips
