#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// Help, on the menu: opens the walkthrough page; shown only while links go out.
class HelpButton : public RolloverButton {
  public:
    void onClick(rt::Event& event) override;

  protected:
    void prepare() override;
};

}  // namespace clips
