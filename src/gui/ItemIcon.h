#pragma once

#include <memory>
#include <string>

#include "display/Clip.h"

namespace gui {

// One slot of the inventory bar: the item's picture in `image`, the count badge `amount`, the
// hit area `hit`, and a highlight that the timeline animates: "none" (frame 1) idle, "in" up
// to "over" (frame 10) held, "out" back round to frame 1. The selected icon also shows its
// `selection` mark.
class ItemIcon : public rt::Clip {
  public:
    static constexpr int OVER_FRAME = 10;

    ItemIcon();

    // The item's name and title.
    std::string source;
    std::string title;

    // Whether the pointer handlers are attached (cleared again each time frame 1 is entered).
    bool init() const { return init_; }
    bool selected() const { return selected_; }
    // Marks the icon (shows or hides its selection mark); the bar's selection is not touched.
    void setSelected(bool selected);
    // "in" or "over" on show.
    bool highlighted() const;

    // Attaches the pointer handlers, once.
    void initialize();
    // Detaches whichever pointer handlers are attached.
    void kill();
    bool listening() const;

    unsigned count() const;
    void setCount(unsigned count);
    void hideCount();
    void showCount();

    void onOver(rt::Event& event);
    void onOut(rt::Event& event);
    void onClick(rt::Event& event);

  private:
    void frame1();
    void frame10() { stop(); }
    std::shared_ptr<ItemIcon> self();

    bool init_ = false;
    bool selected_ = false;
};

}  // namespace gui
