#pragma once

#include "display/Clip.h"

namespace gui {

// The count badge of an inventory icon: its text `itemsnum` shows how many units the slot
// holds.
class ItemIconCount : public rt::Clip {
  public:
    static constexpr double TEXT_WIDTH = 30;

    ItemIconCount();

  private:
    void frame1();
};

}  // namespace gui
