#pragma once

#include <memory>
#include <string>

namespace rt {

class Container;
class Stage;
class TextField;
class Scheduler;

// Frames per second and frame time, drawn in the stage's top left corner above everything.
// The rate is counted from display ticks on the scheduler's clock; the frame time is what the
// backend reports for drawing and presenting.
class FpsOverlay {
  public:
    FpsOverlay(std::weak_ptr<Stage> stage, std::weak_ptr<Scheduler> scheduler);
    ~FpsOverlay();
    FpsOverlay(const FpsOverlay&) = delete;
    FpsOverlay& operator=(const FpsOverlay&) = delete;

    // Showing a shown overlay puts it on top of the stage again.
    void setShown(bool shown);
    bool shown() const { return shown_; }
    void toggle() { setShown(!shown_); }
    // Time the last frame took to draw and present, in milliseconds.
    void noteFrameTime(double ms) { frameMs_ = ms; }
    // What the overlay shows now ("24.0 fps  1.2 ms").
    std::string text() const;

  private:
    void tick();

    std::weak_ptr<Stage> stage_;
    std::weak_ptr<Scheduler> scheduler_;
    std::shared_ptr<Container> view_;
    std::shared_ptr<TextField> label_;
    bool shown_ = false;
    double windowStart_ = -1;
    int ticks_ = 0;
    double fps_ = 0;
    double frameMs_ = 0;
};

}  // namespace rt
