#pragma once

#include <memory>

#include "display/Geometry.h"

namespace rt {

class DisplayObject;
class Stage;

// The one pointer. Moving it sends pointer out to the object it leaves and pointer over to
// the topmost pointer target under it; a press and release on the same target is a click.
// Targets are found by the drawn shape, honouring visibility, masks, hit areas and the
// pointer-transparency flags. Nothing is re-evaluated while the pointer rests.
class Pointer {
  public:
    explicit Pointer(std::weak_ptr<Stage> stage) : stage_(std::move(stage)) {}

    void moveTo(double stageX, double stageY);
    void press();
    void release();
    // The pointer left the window: pointer out, and the stage stops reporting a position.
    void leave();
    // Under touch input, presses and releases also give touch begin, end and tap.
    void setTouchMode(bool touch) { touch_ = touch; }
    bool touchMode() const { return touch_; }

    Point position() const { return pos_; }
    bool pressed() const { return down_; }
    std::shared_ptr<DisplayObject> hovered() const { return over_.lock(); }
    // Whether the hand shape shows: the hovered target (or an ancestor) acts as a button.
    bool handCursor() const;

    // The topmost pointer target at a stage point (the stage itself when nothing else).
    std::shared_ptr<DisplayObject> targetAt(Point stagePoint) const;

  private:
    std::weak_ptr<Stage> stage_;
    Point pos_;
    bool down_ = false;
    bool touch_ = false;
    std::weak_ptr<DisplayObject> over_;
    std::weak_ptr<DisplayObject> pressTarget_;
};

}  // namespace rt
