#pragma once

#include <memory>

#include "display/Geometry.h"

namespace rt {

class DisplayObject;
class Stage;

// The one pointer. Moving it sends pointer out to the object it leaves and pointer over to
// the topmost pointer target under it; a press and release on the same target is a click.
// Targets are found by the drawn shape, honouring visibility, masks, hit areas and the
// pointer-transparency flags. A resting pointer looks again on every display tick (refresh),
// so that what changed under it since gets its pointer out and over as if the pointer moved.
class Pointer {
  public:
    explicit Pointer(std::weak_ptr<Stage> stage) : stage_(std::move(stage)) {}

    void moveTo(double stageX, double stageY);
    // Where the pointer rests, the topmost target may have changed (a view shown, a control
    // hidden, an icon moved away or removed): out and over follow, in the order a move gives
    // them. Nothing happens while the pointer is off the stage.
    void refresh();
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
    // Out to the object the pointer was over, then over to `target`, when they differ.
    void hover(const std::shared_ptr<DisplayObject>& target);

    std::weak_ptr<Stage> stage_;
    Point pos_;
    bool down_ = false;
    bool touch_ = false;
    std::weak_ptr<DisplayObject> over_;
    std::weak_ptr<DisplayObject> pressTarget_;
};

}  // namespace rt
