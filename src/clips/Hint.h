#pragma once

#include <memory>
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
    // Hides and stops following; the text stays for the caller to clear.
    void hideHint();
    bool following() const;
    void updatePosition(rt::Event& event);

  private:
    void frame1();
    std::shared_ptr<rt::TextField> field() const { return child<rt::TextField>("hintText"); }
};

}  // namespace clips
