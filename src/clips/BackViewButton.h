/*
 * Declares the ViewButton that supplies the back direction's two handlers.
 */
#pragma once

#include "clips/ViewButton.h"

namespace clips {

class BackViewButton : public ViewButton {
  public:
    void onOver(rt::Event& event) override;
    void onClick(rt::Event& event) override;
};

}  // namespace clips
