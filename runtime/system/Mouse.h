#pragma once

#include "system/Trace.h"

namespace rt {

// The platform's system pointer: hidden while the game draws its own cursor.
class Mouse {
  public:
    explicit Mouse(Trace& trace) : trace_(trace) {}
    void hide() {
        trace_.write("mouse", "hide");
        visible_ = false;
    }
    void show() {
        trace_.write("mouse", "show");
        visible_ = true;
    }
    bool visible() const { return visible_; }

  private:
    Trace& trace_;
    bool visible_ = true;
};

}  // namespace rt
