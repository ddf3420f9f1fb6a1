#pragma once

#include <memory>

#include "display/Clip.h"

namespace game {

// The drawn pointer of the game screen. It follows the pointer on every display tick and
// shows by its frame what a click will do; it never takes pointer events itself.
class Cursor : public rt::Clip {
  public:
    Cursor();

    // Shown: the system pointer hides and the cursor follows the pointer.
    void show();
    void hide();
    bool following() const;
    void updatePosition(rt::Event& event);

    void showForth() { gotoAndStop("_forth"); }
    void showLeft() { gotoAndStop("_left"); }
    void showRight() { gotoAndStop("_right"); }
    void showBack() { gotoAndStop("_back"); }
    void showZoom() { gotoAndStop("_zoom"); }

  private:
    void frame1();
    void stopFrame() { stop(); }
};

}  // namespace game
