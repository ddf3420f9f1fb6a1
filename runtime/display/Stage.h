#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/Container.h"

namespace rt {

enum class ScaleMode { ShowAll, ExactFit, NoScale, NoBorder };
enum class Quality { Low, Medium, High, Best };

// The root of the display tree: the logical stage of 640 x 480 units.
class Stage : public Container {
  public:
    Stage() = default;

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double w, double h) {
        stageWidth_ = w;
        stageHeight_ = h;
    }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode m);
    Quality quality() const { return quality_; }
    void setQuality(Quality q);
    std::string orientation() const { return orientation_; }
    void setOrientation(std::string o);
    // Whether the stage turns with the device.
    bool autoOrients() const { return autoOrients_; }
    void setAutoOrients(bool v) { autoOrients_ = v; }
    // Pointer position in stage units, kept by the pointer.
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    void setMousePosition(double x, double y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    // Whether the pointer is over the stage at all (it may have left the window).
    bool mouseInside() const { return mouseInside_; }
    void setMouseInside(bool v) { mouseInside_ = v; }

    // Bumped by every change of any object on the stage.
    std::uint64_t changeCount() const { return changes_; }
    void noteChange() { ++changes_; }

    // One display tick: the display-tick event to every object on the stage that listens for
    // it, then one frame of every playing clip. Objects off the stage get no ticks.
    void tick();
    // Display ticks so far: what moved within one tick has not come to rest yet.
    std::uint64_t tickCount() const { return ticks_; }

    Rect localBounds() const override { return {0, 0, stageWidth_, stageHeight_}; }

  private:
    double stageWidth_ = 640, stageHeight_ = 480, frameRate_ = 24;
    ScaleMode scaleMode_ = ScaleMode::ShowAll;
    Quality quality_ = Quality::High;
    std::string orientation_ = "default";
    bool autoOrients_ = true;
    double mouseX_ = 0, mouseY_ = 0;
    bool mouseInside_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t ticks_ = 0;
};

}  // namespace rt
