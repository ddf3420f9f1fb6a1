#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/Geometry.h"

namespace rt {

class Container;
class Runtime;

// What a simulated ad SDK puts on screen: a labelled rectangle of the ad's size at its place
// (a banner), or a layer over the whole stage that a click closes (an interstitial). Devices
// without ad SDKs (the desktop profile) get nothing on screen; their services only trace.
// An ad goes on top of the stage, but beneath an open native dialog.
class AdPlaceholder {
  public:
    // Whether the device has ad SDKs at all: every profile but the desktop build's.
    static bool deviceShowsAds(Runtime& runtime);

    AdPlaceholder(std::string name, std::string label)
        : name_(std::move(name)), label_(std::move(label)) {}
    ~AdPlaceholder();
    AdPlaceholder(const AdPlaceholder&) = delete;
    AdPlaceholder& operator=(const AdPlaceholder&) = delete;

    // Puts the banner on top of the stage at `rect` (stage units), or moves it there.
    void showBanner(Runtime& runtime, Rect rect);
    // Moves the banner's origin, if it is on screen or hidden.
    void moveTo(double x, double y);
    void setVisible(bool visible);
    bool visible() const;
    // Covers the stage until a click closes it; `onClosed` runs then.
    void showCover(Runtime& runtime, std::function<void()> onClosed = {});
    void remove();

  private:
    std::shared_ptr<Container> build(Runtime& runtime, Rect rect, std::uint32_t argb);

    std::string name_;
    std::string label_;
    std::shared_ptr<Container> view_;
};

// The stage rectangle of a banner of `w` x `h` at a place of the three-by-three grid, codes
// 1 (top left) to 9 (bottom right) read row by row; any other code is the top left.
Rect gridPlace(double stageW, double stageH, double w, double h, unsigned code);

}  // namespace rt
