#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Clip.h"
#include "display/TextField.h"

namespace game {

// The label that shows an inventory item's title next to the pointer while the pointer is
// over its icon. Like the cursor, it never takes pointer events.
class Hint : public rt::Clip {
  public:
    Hint();

    // The text of the `hintText` field (empty when the art has none).
    std::string text() const;
    void setText(std::string text);

    void showHint();
    // While following, the label's lowest edge stays at or above this stage y (none: it sits
    // where the pointer puts it); it always stays on the stage.
    void keepAbove(std::optional<double> stageY) { keepAbove_ = stageY; }
    // While following, the label also stays clear of what shows of these (the controls
    // beside the bar): it moves sideways past one, or above it where the stage has no room.
    void keepOff(std::vector<std::weak_ptr<const rt::DisplayObject>> objects) {
        keepOff_ = std::move(objects);
    }
    // Hides and stops following; the text stays for the caller to clear.
    void hideHint();
    bool following() const;
    void updatePosition(rt::Event& event);

    // Room left between the label and what it keeps clear of.
    static constexpr double GAP = 2;

  private:
    void frame1();
    // Moves the label at (x, y) off whatever of `keepOff_` it would cover; `label` is its box
    // about its own position.
    void clearOfOthers(const rt::Rect& label, double stageWidth, double& x, double& y) const;
    std::shared_ptr<rt::TextField> field() const { return child<rt::TextField>("hintText"); }

    std::optional<double> keepAbove_;
    std::vector<std::weak_ptr<const rt::DisplayObject>> keepOff_;
};

}  // namespace game
