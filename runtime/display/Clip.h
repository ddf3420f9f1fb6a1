#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/Container.h"
#include "display/Timeline.h"

namespace rt {

// A container with a timeline of numbered frames (from 1). A frame script runs each time its
// frame is entered: by the playhead, by gotoAndStop / gotoAndPlay, by number or label, during
// that call. On entering a frame the clip's own script runs first, then the first-frame
// scripts of the children that this entry created, depth first, in child order.
class Clip : public Container {
  public:
    Clip();
    ~Clip() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return timeline_->totalFrames; }
    std::string currentLabel() const { return timeline_->labelAt(currentFrame_); }
    // The label on exactly the current frame, or empty.
    std::string currentFrameLabel() const;
    const std::vector<std::pair<int, std::string>>& labels() const { return timeline_->labels; }
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Attaches a script to a frame (replacing any script there). Frame numbers start at 1.
    void addFrameScript(int frame, std::function<void()> script);
    template <class T>
    void addFrameScript(int frame, void (T::*method)()) {
        addFrameScript(frame, [this, method] { (static_cast<T*>(this)->*method)(); });
    }

    // Installs the timeline and builds the children of frame 1, without running scripts.
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    const Timeline& timeline() const { return *timeline_; }
    // Runs the scripts of the entry into the current frame that were held back while the clip
    // was being built: its own, then its new children's, depth first.
    void runEntryScripts();

    // One display tick of the playhead: the next frame, wrapping from the last to the first.
    void advance();

  private:
    void enterFrame(int frame);
    void constructFrame(int frame, std::vector<std::shared_ptr<Clip>>& created);
    static void collectEntry(const std::shared_ptr<DisplayObject>& node,
                             std::vector<std::shared_ptr<Clip>>& created);
    void applyKeys(const Placement& p, DisplayObject& child, int frame) const;
    int resolve(const std::string& label) const;

    std::shared_ptr<const Timeline> timeline_;
    std::vector<std::function<void()>> scripts_;  // index = frame
    // Live instances of the timeline's placements, by placement index.
    std::vector<std::weak_ptr<DisplayObject>> placed_;
    std::vector<std::shared_ptr<Clip>> pendingEntry_;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool entryPending_ = false;
};

// Runs the first-frame scripts of a freshly built tree: each clip does its own subtree, a plain
// container passes on to the clips inside it.
void runFirstFrameScripts(DisplayObject& root);

}  // namespace rt
