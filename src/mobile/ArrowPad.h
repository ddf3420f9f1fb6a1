#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Container;
}  // namespace rt

namespace mobile {

class DeviceProfile;

// A four-button direction pad laid over the stage as its topmost child, "arrowPad", so that a
// game written for arrow keys can be played by touch. There is at most one pad: making one
// removes the one before, whichever operation made it.
class ArrowPad : public std::enable_shared_from_this<ArrowPad> {
  public:
    // A direction or key-up function of the calling game; an empty one is none.
    using PadFunction = std::function<void()>;

    explicit ArrowPad(std::shared_ptr<DeviceProfile> device);

    // Key-up mode: a press on a button calls its direction function; a release records the
    // button's arrow-key code, then calls onKeyUp. Buttons without a function are hidden.
    // Mouse input on Windows, touch input elsewhere.
    void useArrowPad(double x, double y, double scale, PadFunction moveUp, PadFunction moveDown,
                     PadFunction moveLeft, PadFunction moveRight, PadFunction onKeyUp,
                     double alpha);
    // Tap mode: a tap (touch) or a click (mouse) on a button calls its direction function, or
    // with `broadcast` under touch input the pad's own direction handler. All four buttons
    // show; `touch` picks touch (true) or mouse (false).
    void initArrowPad(double x, double y, double scale, bool broadcast, PadFunction moveUp,
                      PadFunction moveDown, PadFunction moveLeft, PadFunction moveRight,
                      double alpha, bool touch);
    // Removes the pad, whichever mode made it; without a pad it does nothing.
    void remove();

    // The pad on the stage, or null.
    const std::shared_ptr<rt::Container>& padClip() const { return pad_; }
    // Whether the pad of the moment takes touch (true) or mouse (false) input.
    bool takesTouch() const { return touch_; }

  private:
    friend class AneGlobal;

    enum class Mode { KeyUp, Tap };
    // Makes the pad at (x, y) and scale, or null (with a warning) when the art lacks it.
    std::shared_ptr<rt::Container> makePad(double x, double y, double scale);
    void listen(Mode mode, bool broadcast, const std::vector<PadFunction>& moves,
                const PadFunction& onKeyUp);
    // The pad's own handler for the direction at `index` (up, down, left, right).
    const PadFunction& directionHandler(std::size_t index) const;

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<rt::Container> pad_;
    bool touch_ = false;
    // The arrow-key code of the button last released in key-up mode ("38" up, "40" down,
    // "37" left, "39" right); none until the first release, never cleared.
    std::optional<std::string> lastKeyCode_;
    // The direction handlers for tap mode's broadcast option; nothing fills them yet.
    PadFunction moveUp_, moveDown_, moveLeft_, moveRight_;
};

}  // namespace mobile
