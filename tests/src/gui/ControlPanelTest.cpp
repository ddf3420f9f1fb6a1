#include <gtest/gtest.h>

#include "display/Picture.h"
#include "display/TextField.h"
#include "src/gui/BarFixture.h"

namespace {

using game::Inventory;
using gui::ControlPanel;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

TEST_F(BarTest, EachItemTakesTheNextSlotAtTheRightEnd) {
    for (auto name : {"itemRope", "itemHook", "itemLamp"}) Inventory::addItem(name);
    EXPECT_EQ(iconNames(), (Names{"itemIcon_0", "itemIcon_1", "itemIcon_2"}));
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemRope", "itemHook", "itemLamp"}));
    for (int n : {0, 1, 2}) {
        // Slots are 89 apart, so the three icons stand at 0, 89 and 178 within the container.
        EXPECT_EQ(icon(n)->x(), n * 89);
        EXPECT_EQ(icon(n)->y(), 0);
    }
    EXPECT_EQ(icon(2)->source, "itemLamp");
    EXPECT_EQ(icon(2)->title, "Storm lamp");
    EXPECT_FALSE(icon(0)->getChildByName("amount")->visible());
    // Each new icon was selected in turn; adding never combines (rope then hook would).
    EXPECT_EQ(ControlPanel::selected(), "itemLamp");
    EXPECT_TRUE(icon(2)->selected());
    EXPECT_TRUE(icon(2)->getChildByName("selection")->visible());
    EXPECT_FALSE(icon(1)->selected());
    EXPECT_FALSE(icon(1)->getChildByName("selection")->visible());
    EXPECT_TRUE(Inventory::hasItem("itemRope"));
}

TEST_F(BarTest, PicturesKeepTheirProportionsWithTheLongerSideAt64) {
    struct Case {
        const char* item;
        bool isPicture;
        double w, h, x, y;
    } cases[] = {
        {"itemRope", true, 64, 32, 2, 18},     // 128 x 64
        {"itemHookPic", true, 32, 64, 18, 2},  // 20 x 40, enlarged
        {"itemKey", true, 64, 32, 2, 18},      // 64 x 32
    };
    // The expected sizes come from one scale for both sides, and the picture is centred in a
    // 68-unit square. The rope is halved from 128 x 64 to 64 x 32, giving x = (68 - 64) / 2 = 2
    // and y = (68 - 32) / 2 = 18. The hook picture grows by 1.6 to 32 x 64, which swaps the two
    // offsets.
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(Inventory::addItem(c.item));
        // The rows are added in order to an empty bar, so n is also the slot of the item just
        // added.
        auto image = icon(n++)->child<rt::Container>("image");
        ASSERT_EQ(image->numChildren(), 1);
        auto picture = image->getChildAt(0);
        EXPECT_EQ(std::dynamic_pointer_cast<rt::Picture>(picture) != nullptr, c.isPicture);
        if (auto p = std::dynamic_pointer_cast<rt::Picture>(picture)) {
            EXPECT_TRUE(p->smoothing());
        }
        EXPECT_NEAR(picture->width(), c.w, 1e-9);
        EXPECT_NEAR(picture->height(), c.h, 1e-9);
        EXPECT_NEAR(picture->x(), c.x, 1e-9);
        EXPECT_NEAR(picture->y(), c.y, 1e-9);
    }
    // A clip and a container are made directly; they take the pointer like the pictures.
    Inventory::addItem("itemHook");
    // The three rows above filled slots 0 to 2, so the hook and the lamp are in slots 3 and 4.
    Inventory::addItem("itemLamp");
    for (int i : {3, 4}) {
        auto picture = icon(i)->child<rt::Container>("image")->getChildAt(0);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(std::max(picture->width(), picture->height()), 64, 1e-9);
        EXPECT_TRUE(icon(i)->listening());
    }
    EXPECT_TRUE(log.take().size() == 5);  // the five "added" lines, no refusal
}

TEST_F(BarTest, AnIconClassThatGivesNoPictureStillTakesASlotWithoutInput) {
    Inventory::addItem("itemRope");
    // Drops the rope's line so that the comparison below sees only what adding the mute item
    // writes.
    log.take();
    EXPECT_TRUE(Inventory::addItem("itemMute"));
    EXPECT_EQ(log.take(), (Lines{"[i] : [Inventory] : Item 'itemMute' added.",
                                 "[X] : [TopPanel] : {addItemIcon} : Item's 'itemMute' image "
                                 "isn't exists."}));
    // The image container exists but stays empty. The inventory has accepted the item by then, so
    // the icon keeps its slot and can still become the selection.
    EXPECT_EQ(icon(1)->child<rt::Container>("image")->numChildren(), 0);
    EXPECT_FALSE(icon(1)->listening());
    EXPECT_FALSE(icon(1)->mouseEnabled());
    EXPECT_EQ(ControlPanel::selected(), "itemMute");
}

TEST_F(BarTest, RefusalsAreLoggedAndChangeNothing) {
    Inventory::addItem("itemRope");
    log.take();
    struct Case {
        bool add;
        const char* name;
        const char* line;
    } cases[] = {
        {true, "itemNothing",
         "[X] : [TopPanel] : {addItemIcon} : Item 'itemNothing' isn't registered."},
        {true, "itemRope", "[X] : [TopPanel] : {addItemIcon} : Item 'itemRope' already added."},
        {false, "itemNothing",
         "[X] : [TopPanel] : {removeItemIcon} : Item 'itemNothing' isn't registered."},
        {false, "itemHook", "[X] : [TopPanel] : {removeItemIcon} : Item 'itemHook' isn't added."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bar is called directly, without the inventory in between, so each refusal and its
        // log line are the bar's own.
        EXPECT_FALSE(c.add ? ControlPanel::addItemIcon(c.name)
                           : ControlPanel::removeItemIcon(c.name));
        EXPECT_EQ(log.take(), (Lines{c.line}));
        EXPECT_EQ(ControlPanel::slots(), (Names{"itemRope"}));
    }
}

TEST_F(BarTest, RemovingAnIconMovesTheOnesToItsRightOneSlotLeft) {
    for (auto name : {"itemRope", "itemHook", "itemLamp"}) Inventory::addItem(name);
    // The pointers are taken before the removal because the slots are renumbered by it: afterwards
    // itemIcon_1 is the lamp, and the hook can no longer be found by name.
    auto lamp = icon(2);
    auto hook = icon(1);
    ASSERT_TRUE(Inventory::removeItem("itemHook"));
    EXPECT_EQ(iconNames(), (Names{"itemIcon_0", "itemIcon_1"}));
    EXPECT_EQ(icon(1), lamp);
    EXPECT_EQ(lamp->x(), 89);
    EXPECT_EQ(ControlPanel::slotRecord("itemLamp")->index, 1u);
    EXPECT_FALSE(ControlPanel::slotRecord("itemHook"));
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemRope", "itemLamp"}));
    // The removed icon let go of its handlers and left the bar.
    EXPECT_FALSE(hook->listening());
    EXPECT_FALSE(hook->parent());
    // The selection belongs to the item and not to a slot number, so the lamp stays selected while
    // it moves from slot 2 to slot 1.
    EXPECT_EQ(ControlPanel::selected(), "itemLamp");
}

TEST_F(BarTest, UsingUpTheSelectedItemSelectsTheRightmostIcon) {
    for (auto name : {"itemRope", "itemKey", "itemLamp"}) Inventory::addItem(name);
    // The lamp was added last and is selected. It forms nothing with the rope, so this click only
    // moves the selection to the rope.
    click(icon(0));
    ASSERT_EQ(ControlPanel::selected(), "itemRope");
    Inventory::removeItem("itemRope");
    EXPECT_EQ(ControlPanel::selected(), "itemLamp");
    // With the rope gone the key is in slot 0 and the lamp in slot 1, the rightmost.
    EXPECT_TRUE(icon(1)->selected());
    EXPECT_FALSE(icon(0)->selected());
    // An unselected icon goes without moving the selection.
    Inventory::removeItem("itemKey");
    EXPECT_EQ(ControlPanel::selected(), "itemLamp");
    // The only item used up: no selection.
    Inventory::removeItem("itemLamp");
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
    EXPECT_FALSE(ControlPanel::selectedIcon());
}

TEST_F(BarTest, WithoutAutoPickNothingIsSelectedForTheIcons) {
    ControlPanel::autoPick() = false;
    Inventory::addItem("itemRope");
    Inventory::addItem("itemKey");
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
    click(icon(1));
    Inventory::removeItem("itemKey");
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
}

TEST_F(BarTest, SelectingTwoMaterialsInEitherOrderLeavesTheResultSelectedAtTheRightEnd) {
    for (bool ropeFirst : {true, false}) {
        SCOPED_TRACE(ropeFirst ? "rope, then hook" : "hook, then rope");
        // Gives slots 0 to 3 to the lamp, rope, hook and key, so the two materials are at 1 and 2.
        // The key ends up selected; it forms nothing with either material, so the first click
        // below merely selects.
        for (auto name : {"itemLamp", "itemRope", "itemHook", "itemKey"}) Inventory::addItem(name);
        log.take();
        click(icon(ropeFirst ? 1 : 2));
        click(icon(ropeFirst ? 2 : 1));
        // The log is the same for both click orders, because the materials go in the order they
        // have in the registered combination. Both are removed before the result is added, which
        // closes the gaps first and puts the result in slot 2.
        EXPECT_EQ(log.take(), (Lines{"[i] : [Inventory] : Item 'itemRopeWHook' combined.",
                                     "[i] : [Inventory] : Item 'itemRope' removed.",
                                     "[i] : [Inventory] : Item 'itemHook' removed.",
                                     "[i] : [Inventory] : Item 'itemRopeWHook' added."}));
        EXPECT_EQ(ControlPanel::slots(), (Names{"itemLamp", "itemKey", "itemRopeWHook"}));
        EXPECT_EQ(iconNames(), (Names{"itemIcon_0", "itemIcon_1", "itemIcon_2"}));
        EXPECT_EQ(ControlPanel::selected(), "itemRopeWHook");
        int marked = 0;
        // Adds up the selected flags to show that exactly one icon is marked, since a mark left on
        // the lamp or the key would not show in selected().
        for (int n : {0, 1, 2}) marked += icon(n)->selected();
        EXPECT_EQ(marked, 1);
        EXPECT_TRUE(icon(2)->selected());
        EXPECT_EQ(icon(2)->x(), 178);
        // The second pass needs an empty bar, or its slot numbers would be off.
        Inventory::removeAllItems();
        EXPECT_TRUE(ControlPanel::slots().empty());
    }
}

TEST_F(BarTest, APairThatFormsNothingMovesTheSelectionAndASecondClickClearsIt) {
    Inventory::addItem("itemLamp");
    Inventory::addItem("itemKey");
    log.take();
    // The key, added last, is selected at this point, so this click is the second half of a pair
    // that has no combination.
    click(icon(0));
    EXPECT_EQ(ControlPanel::selected(), "itemLamp");
    EXPECT_TRUE(icon(0)->selected());
    EXPECT_FALSE(icon(1)->selected());
    EXPECT_FALSE(icon(1)->highlighted());
    click(icon(0));
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
    EXPECT_FALSE(icon(0)->selected());
    // It keeps its highlight until the pointer leaves.
    EXPECT_TRUE(icon(0)->highlighted());
    moveAway();
    EXPECT_EQ(icon(0)->currentLabel(), "out");
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemLamp", "itemKey"}));
}

TEST_F(BarTest, TheHintShowsTheTitleOfTheIconUnderThePointer) {
    Inventory::addItem("itemLamp");
    ASSERT_FALSE(hint->visible());
    pointAt(icon(0));
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(hint->text(), "Storm lamp");
    moveAway();
    EXPECT_FALSE(hint->visible());
    EXPECT_EQ(hint->text(), "");

    // An icon placed under a resting pointer gets no pointer-over event; the bar shows the hint.
    runtime->pointer().moveTo(109 + 89 + 34, BAR_Y + 8 + 34);
    // The pointer is now at x 232, y 438, the middle of slot 1: the container's rest at 109, one
    // slot of 89 and half an icon, 34. That slot is still empty, so there is no hint yet.
    ASSERT_FALSE(hint->visible());
    Inventory::addItem("itemKey");
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(hint->text(), "Key");
    // And hides it when the icon under the pointer goes.
    Inventory::removeItem("itemKey");
    EXPECT_FALSE(hint->visible());
    EXPECT_EQ(hint->text(), "");
}

// The hint is the title of what a click at the resting pointer would select, by the next
// display tick at the latest, however the slots under it changed.
TEST_F(BarTest, TheHintFollowsTheSlotsThatChangeUnderARestingPointer) {
    // Rope, then hook; the hook, selected on arrival, is let go, the rope selected and the
    // hook clicked. The rope leaves first and the hook moves from under the pointer to the
    // first slot before it leaves too: the second slot, under the pointer, stays empty.
    Inventory::addItem("itemRope");
    Inventory::addItem("itemHook");
    click(icon(1));
    click(icon(0));
    click(icon(1));
    ASSERT_EQ(ControlPanel::slots(), Names{"itemRopeWHook"});
    EXPECT_FALSE(hint->visible());
    EXPECT_EQ(hint->text(), "");
    tick();
    EXPECT_FALSE(hint->visible());
    Inventory::removeAllItems();

    // The icon under the pointer goes and the next one moves into its place: no pointer
    // over comes with the move, the next tick gives it.
    Inventory::addItem("itemLamp");
    Inventory::addItem("itemKey");
    pointAt(icon(0));
    ASSERT_EQ(hint->text(), "Storm lamp");
    Inventory::removeItem("itemLamp");
    EXPECT_FALSE(hint->visible());
    tick();
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(hint->text(), "Key");
    // An icon placed under the pointer shows its hint at once, and the next tick shows the
    // same one hint.
    Inventory::removeItem("itemKey");
    tick();
    ASSERT_FALSE(hint->visible());
    Inventory::addItem("itemRope");
    EXPECT_EQ(hint->text(), "Rope");
    tick();
    EXPECT_TRUE(hint->visible());
    EXPECT_EQ(hint->text(), "Rope");
    // Its pointer out comes like any other icon's.
    moveAway();
    EXPECT_FALSE(hint->visible());
}

// Over any slot the label sits above the strip's window, wholly on the stage, and hides no
// slot.
TEST_F(BarTest, TheHintCoversNoSlotAndStaysOnTheStage) {
    for (auto name : {"itemRope", "itemHook", "itemLamp", "itemKey", "itemHookPic"})
        Inventory::addItem(name);
    tick(3);
    const rt::Rect stage{0, 0, 640, 480};
    const double window = bar->iconsMask()->boundsIn(nullptr).y;
    for (int n = 0; n < 5; ++n) {
        for (double dy : {2.0, 34.0, 66.0}) {
            SCOPED_TRACE("slot " + std::to_string(n) + " at " + std::to_string(dy));
            auto b = icon(n)->boundsIn(nullptr);
            runtime->pointer().moveTo(b.x + 60, b.y + dy);
            tick();
            ASSERT_TRUE(hint->visible());
            const rt::Rect label = hint->boundsIn(nullptr);
            EXPECT_EQ(label.intersected(stage), label);
            EXPECT_LE(label.bottom(), window);
            for (int k = 0; k < 5; ++k)
                EXPECT_TRUE(label.intersected(icon(k)->boundsIn(nullptr)).empty());
            // It keeps near the pointer: right above it, or as near as the stage lets it.
            EXPECT_LT(std::abs(label.x - b.x), 160);
        }
    }
}

TEST_F(BarTest, CountedModeWithSameSlotCountsOnOneBadge) {
    Inventory::uniqueItems() = false;
    ControlPanel::sameSlot() = true;
    makeBar();
    ASSERT_FALSE(ControlPanel::uniqueItems());
    for (int i = 0; i < 3; ++i) Inventory::addItem("itemRope");
    EXPECT_EQ(iconNames(), (Names{"itemIcon_0"}));
    EXPECT_TRUE(icon(0)->getChildByName("amount")->visible());
    EXPECT_EQ(icon(0)->count(), 3u);
    EXPECT_EQ(ControlPanel::slotRecord("itemRope")->count, 3u);
    Inventory::removeItem("itemRope");
    EXPECT_EQ(icon(0)->count(), 2u);
    Inventory::removeItem("itemRope");
    Inventory::removeItem("itemRope");
    EXPECT_TRUE(iconNames().empty());
    EXPECT_FALSE(ControlPanel::slotRecord("itemRope"));
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
}

TEST_F(BarTest, CountedModeWithoutSameSlotTracksEverySlotOfAName) {
    Inventory::uniqueItems() = false;
    makeBar();
    for (auto name : {"itemRope", "itemHook", "itemRope", "itemRope"}) Inventory::addItem(name);
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemRope", "itemHook", "itemRope", "itemRope"}));
    EXPECT_EQ(ControlPanel::slotIndices("itemRope"), (std::vector<unsigned>{0, 2, 3}));
    EXPECT_FALSE(icon(0)->getChildByName("amount")->visible());
    log.take();
    // Each removal takes the newest slot of the name; the older ones stay tracked.
    Inventory::removeItem("itemRope");
    EXPECT_EQ(ControlPanel::slotIndices("itemRope"), (std::vector<unsigned>{0, 2}));
    Inventory::removeItem("itemRope");
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemRope", "itemHook"}));
    // The last one goes from slot 0, and the hook moves into it under its new name.
    Inventory::removeItem("itemRope");
    EXPECT_EQ(ControlPanel::slots(), (Names{"itemHook"}));
    EXPECT_EQ(icon(0)->source, "itemHook");
    EXPECT_EQ(icon(0)->x(), 0);
    EXPECT_EQ(ControlPanel::slotRecord("itemHook")->index, 0u);
    for (auto& line : log.take()) EXPECT_EQ(line.find("[TopPanel]"), std::string::npos) << line;
    EXPECT_EQ(ControlPanel::selected(), "itemHook");
}

// The strip's window is 424 wide at x 108; the container rests at 109 while the icons fit.
TEST_F(BarTest, TheStripEasesToItsRightEndAfterAnAddAndHandsOverToThePointer) {
    auto cont = bar->iconsCont();
    for (auto name : {"itemRope", "itemHook", "itemLamp", "itemKey", "itemHookPic"})
        Inventory::addItem(name);
    tick(3);
    EXPECT_EQ(cont->x(), 109);  // five slots fit exactly
    // Five icons span four steps of 89 and one icon of 68: 356 + 68 = 424, the width of the
    // window.
    EXPECT_NEAR(cont->width(), 424, 1e-9);

    Inventory::addItem("itemRopeWHook");  // the sixth: 513 wide
    EXPECT_TRUE(ControlPanel::rewind());
    tick();
    // A fifth of the way to the right end shown: 108 + 424 - 1 - 513 = 18.
    EXPECT_NEAR(cont->x(), 109 + (18 - 109) / 5.0, 1e-9);
    // One tick has already run above. If each tick covers a fifth of what is left, the 91 units
    // shrink below 0.05 after 34 ticks, well within the limit; the cap of 500 only ends the loop
    // should the easing never finish.
    int ticks = 1;
    while (ControlPanel::rewind() && ticks < 500) {
        tick();
        ++ticks;
    }
    EXPECT_FALSE(ControlPanel::rewind());
    EXPECT_LT(ticks, 100);
    EXPECT_NEAR(cont->x(), 18, 0.05);
    // Once the easing is over the position must stay exactly the same, as the pointer rests far
    // from the bar.
    double rested = cont->x();
    tick(5);
    EXPECT_EQ(cont->x(), rested);

    // After another change the strip eases right again; the pointer entering the 68-unit band
    // at its left end takes over and eases it towards the left end.
    cont->setX(60);
    // Removing and adding the sixth icon starts the easing again. The strip was put at 60, between
    // its ends at 18 and 109, so that a move either way can be seen.
    ControlPanel::removeItemIcon("itemRopeWHook");
    ControlPanel::addItemIcon("itemRopeWHook");
    tick();
    EXPECT_LT(cont->x(), 60);
    // This is 2 units inside the window's left edge and 60 down, still within the band of 68.
    runtime->pointer().moveTo(110, BAR_Y + 8 + 60);
    double before = cont->x();
    tick();
    EXPECT_FALSE(ControlPanel::rewind());
    EXPECT_GT(cont->x(), before);
    // Below the band (but inside the mask's height, were it taller) the pointer is not over.
    runtime->pointer().moveTo(110, BAR_Y + 8 + 69);
    // At 69 down the pointer is just outside the band. The earlier easing was cancelled when the
    // pointer took over, so nothing moves the strip now.
    before = cont->x();
    tick();
    EXPECT_EQ(cont->x(), before);
    runtime->pointer().moveTo(110, BAR_Y + 8 + 30);
    // Enough ticks for the strip to settle at its left end, where it stops at the resting place of
    // 109.
    tick(200);
    EXPECT_NEAR(cont->x(), 109, 0.05);
}

TEST_F(BarTest, RemovalsOffTheStageComplete) {
    for (auto name : {"itemRope", "itemHook", "itemLamp"}) Inventory::addItem(name);
    pointAt(icon(1));
    ASSERT_TRUE(hint->visible());
    // Keeps the icons reachable after the reset, when they can no longer be looked up in the
    // container.
    auto icons = std::vector{icon(0), icon(1), icon(2)};
    bar->parent()->removeChild(*bar);
    hint->hideHint();
    // A marker text: hiding the hint from the bar would empty it. The pointer still rests where
    // icon 1 was, so only the bar being off the stage keeps the hint from being touched.
    hint->setText("kept");
    EXPECT_TRUE(Inventory::resetInventory());
    EXPECT_TRUE(ControlPanel::slots().empty());
    EXPECT_EQ(ControlPanel::selected(), std::nullopt);
    EXPECT_EQ(bar->iconsCont()->numChildren(), 0);
    for (auto& i : icons) EXPECT_FALSE(i->listening());
    // Off the stage the pointer is over nothing: the hint was left alone.
    EXPECT_EQ(hint->text(), "kept");
}

TEST_F(BarTest, TheBarIsTheInventoryGUIAndMasksItsStrip) {
    EXPECT_EQ(ControlPanel::instance(), bar);
    EXPECT_EQ(Inventory::inventoryGUI(), ControlPanel::inventoryGUI());
    EXPECT_EQ(bar->iconsCont()->mask(), bar->iconsMask());
    EXPECT_TRUE(bar->scrolling());
    // A new bar replaces the instance.
    auto old = bar;
    makeBar();
    EXPECT_EQ(ControlPanel::instance(), bar);
    EXPECT_NE(bar, old);
}

}  // namespace
