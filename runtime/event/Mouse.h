#pragma once

#include <memory>

#include "log/Trace.h"

namespace rt {

class DisplayObject;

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

    // The display object the game draws as its pointer (none: no such object); a window may
    // show it at the pointer between display ticks, while this one is hidden.
    void setDrawnCursor(std::weak_ptr<const DisplayObject> cursor) { drawn_ = std::move(cursor); }
    std::shared_ptr<const DisplayObject> drawnCursor() const { return drawn_.lock(); }

  private:
    Trace& trace_;
    bool visible_ = true;
    std::weak_ptr<const DisplayObject> drawn_;
};

}  // namespace rt
