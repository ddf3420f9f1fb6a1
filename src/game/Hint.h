#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/Clip.h"
#include "display/TextField.h"

namespace clips {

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
    // Hides and stops following; the text stays for the caller to clear.
    void hideHint();
    bool following() const;
    void updatePosition(rt::Event& event);

  private:
    void frame1();
    std::shared_ptr<rt::TextField> field() const { return child<rt::TextField>("hintText"); }

    std::optional<double> keepAbove_;
};

}  // namespace clips
