#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Clip.h"
#include "game/InventoryGUI.h"

namespace mayday {
class ItemIcon;
}  // namespace mayday

namespace gui {

// The inventory bar: one icon per slot in `iconsCont`, shown through the window `iconsMask`,
// in the order the items came. It is the inventory's GUI; selecting one icon and then
// another asks the inventory to combine the two. The slots and the selection belong to the
// run (mayday::Session) and outlive a bar; the inventory's reset empties them.
//
// Every slot is tracked on its own, left to right, with its item's name. In counted mode
// without `sameSlot` a name may fill several slots: a removal takes its newest (rightmost)
// slot, and the older ones stay tracked for later removals.
class ControlPanel : public rt::Clip {
  public:
    static constexpr double LRINDENT = 1;
    static constexpr double GAPWIDTH = 21;
    static constexpr double SLOTSIZE = 68;
    static constexpr double ICONSIZE = 64;
    static constexpr double ICONSSPD = 5;
    // A scroll step shorter than this counts as no movement: the strip has come to rest.
    static constexpr double REST = 0.01;
    // Room between the hint label and the top of the bar.
    static constexpr double HINTGAP = 2;

    // In counted mode, further units of an item raise its slot's count instead of taking
    // new slots.
    static bool& sameSlot() { return run().sameSlot; }
    // A new icon becomes the selection, and removing the selected icon selects another.
    static bool& autoPick() { return run().autoPick; }

    // What one slot shows.
    struct SlotRecord {
        unsigned index = 0;
        unsigned count = 0;
        std::shared_ptr<mayday::ItemIcon> icon;
    };

    ControlPanel();

    // The bar last made, or none.
    static std::shared_ptr<ControlPanel> instance() { return run().instance; }
    // The GUI object to install in the inventory: it forwards to the class-wide pair below.
    static std::shared_ptr<game::InventoryGUI> inventoryGUI();
    static bool addItemIcon(const std::string& name);
    static bool removeItemIcon(const std::string& name);

    // The selected icon's item, or none.
    static std::optional<std::string> selected();
    static std::shared_ptr<mayday::ItemIcon> selectedIcon() { return run().selected; }
    // Changes the selection; with an earlier selection of another item, the two are combined.
    static void setSelected(const std::shared_ptr<mayday::ItemIcon>& icon);

    // The item name of each slot, left to right.
    static std::vector<std::string> slots();
    // The newest slot of the name, or none.
    static std::optional<SlotRecord> slotRecord(const std::string& name);
    // Every slot of the name, left to right.
    static std::vector<unsigned> slotIndices(const std::string& name);
    // The bar's copy of the inventory's mode, taken when the bar was made.
    static bool uniqueItems() { return run().uniqueItems; }
    // Set by every added icon: the strip scrolls to its right end until the pointer enters it
    // or the strip comes to rest.
    static bool rewind() { return run().rewind; }

    // The hint label with an item's title ("Undefined" for none), and without it.
    static void showHint(const std::string& title);
    static void clearHint();

    std::shared_ptr<rt::Container> iconsCont() const { return child<rt::Container>("iconsCont"); }
    std::shared_ptr<rt::DisplayObject> iconsMask() const { return getChildByName("iconsMask"); }
    bool scrolling() const;

    void iconsMaskOnEnterFrame(rt::Event& event);

  private:
    struct Slot {
        std::string name;
        unsigned count = 0;
        std::shared_ptr<mayday::ItemIcon> icon;
    };

  public:
    // What the class keeps for one run; the session owns it.
    struct RunState {
        bool sameSlot = false;
        bool autoPick = true;
        std::shared_ptr<ControlPanel> instance;
        std::shared_ptr<mayday::ItemIcon> selected;
        std::vector<Slot> slots;
        bool uniqueItems = true;
        bool rewind = false;
    };

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();

    void frame1();

  protected:
    void owned() override;

  private:
    std::shared_ptr<mayday::ItemIcon> makeIcon(const std::string& name, unsigned index);
    static void autoSelect(const std::shared_ptr<mayday::ItemIcon>& icon);
    // The newest slot of the name, or -1.
    static int findSlot(const std::string& name);
};

}  // namespace gui
