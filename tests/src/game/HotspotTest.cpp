/*
 * Binds clickable boxes in view_01 through GameAPI and checks what a click does to the view, the
 * inventory, the bar's selection and the box itself. The fixture's SetUp puts a full game screen
 * on the stage, adopts that screen's own bar and makes view_01 current, which the helpers depend
 * on. Most clicks are dispatched straight to the box, while the cursor test moves the real
 * pointer. As in any exact log comparison, take() is called first where setup would leave lines
 * behind.
 */
#include <gtest/gtest.h>

#include "app/GameAPI.h"
#include "display/Shape.h"
#include "game/Cursor.h"
#include "game/SparkleEffect.h"
#include "src/gui/BarFixture.h"

namespace {

using game::Game;
using game::Inventory;
using mayday::GameAPI;
using Lines = std::vector<std::string>;

// The fixture's game screen with its two views and its bar; the hotspots are drawn boxes in
// view_01.
class HotspotTest : public BarTest {
  protected:
    // The base SetUp must come first, since it supplies the runtime, bar and log used here.
    void SetUp() override {
        BarTest::SetUp();
        game = runtime->library().create<game::Game>("Game");
        ASSERT_TRUE(game);
        // Index 0 puts the game screen beneath whatever the base fixture has already placed on the
        // stage.
        runtime->stage().addChildAt(game, 0);
        ASSERT_EQ(Game::instance(), game);
        // The game screen brings its own bar, which is now the one.
        bar->parent()->removeChild(*bar);
        // Repoints the inherited `bar` at the panel inside the game screen, so that code using
        // that member works on the live bar.
        bar = game->gui()->child<gui::ControlPanel>("panel");
        ASSERT_TRUE(bar);
        ASSERT_EQ(gui::ControlPanel::instance(), bar);
        ASSERT_TRUE(Game::registerView("view_01", game::Transits{.left = "view_02"}));
        ASSERT_TRUE(Game::registerView("view_02", game::Transits{.back = "view_01"}));
        Game::playView("view_01");
        log.take();
    }

    // A clickable box in view_01.
    std::shared_ptr<rt::Clip> hotspot(const std::string& name, rt::Rect r) {
        // The clip carries the position and its shape is drawn from (0, 0), so the hotspot's own
        // coordinates start at its top left corner.
        auto c = std::make_shared<rt::Clip>();
        c->setName(name);
        c->setPosition(r.x, r.y);
        c->addChild(std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{0, 0, r.width, r.height}, 0xff336699)));
        view()->addChild(c);
        return c;
    }
    std::shared_ptr<rt::Clip> view() const { return Game::getViewStore("view_01"); }
    // Dispatching on the clip skips hit testing, so even a hidden hotspot receives the click.
    // Tests use that to show that its handler is really gone.
    static void clickOn(const std::shared_ptr<rt::Clip>& c) {
        rt::MouseEvent e(rt::Event::CLICK, 0, 0);
        c->dispatchEvent(e);
    }
    // Picks out effects by type among view_01's children, in child order. An effect that has left
    // the view is no longer found.
    std::vector<std::shared_ptr<game::SparkleEffect>> sparkles() const {
        std::vector<std::shared_ptr<game::SparkleEffect>> out;
        for (auto& c : view()->children())
            if (auto s = std::dynamic_pointer_cast<game::SparkleEffect>(c)) out.push_back(s);
        return out;
    }
    // Dereferences the current view, so one must be on show.
    std::string current() const { return Game::currentView()->name(); }

    std::shared_ptr<game::Game> game;
};

TEST_F(HotspotTest, AViewHotspotWorksEveryTimeAndItsActionRunsFirst) {
    auto door = hotspot("door", {100, 100, 50, 80});
    std::vector<std::string> seen;
    // Records which view is current while the action runs. Two entries of view_01 mean that the
    // action came before the switch both times.
    GameAPI::addViewButton(door, "view_02", [&] { seen.push_back(current()); });
    for (int i = 0; i < 2; ++i) {
        // Each click leads away to view_02, so view_01 is shown again before the next one.
        Game::playView("view_01");
        clickOn(door);
        EXPECT_EQ(current(), "view_02");
        EXPECT_TRUE(door->visible());
    }
    EXPECT_EQ(seen, (Lines{"view_01", "view_01"}));
    EXPECT_TRUE(sparkles().empty());
    EXPECT_FALSE(door->tabEnabled());
    // Any mode other than "once" works every time too.
    auto hatch = hotspot("hatch", {300, 100, 50, 80});
    // "twice" is not a count: three clicks in a row all work.
    GameAPI::addViewButton(hatch, "view_02", nullptr, nullptr, "twice");
    for (int i = 0; i < 3; ++i) {
        Game::playView("view_01");
        clickOn(hatch);
        EXPECT_EQ(current(), "view_02");
    }
    EXPECT_TRUE(log.take().empty());
}

TEST_F(HotspotTest, AViewHotspotInModeOnceHidesAndDropsAllItsHandlers) {
    auto door = hotspot("door", {100, 100, 50, 80});
    GameAPI::addViewButton(door, "view_02", nullptr, nullptr, "once");
    // Confirms that the handler was there, so that its absence after the click means it was
    // removed.
    EXPECT_TRUE(door->hasEventListener(rt::Event::MOUSE_OVER));
    clickOn(door);
    EXPECT_EQ(current(), "view_02");
    EXPECT_FALSE(door->visible());
    for (auto type : {rt::Event::CLICK, rt::Event::MOUSE_OVER, rt::Event::MOUSE_OUT})
        EXPECT_FALSE(door->hasEventListener(type)) << type;
}

TEST_F(HotspotTest, AnItemHotspotHidesSparklesAndAddsOnce) {
    // The size matches the sparkle's 250 units, so centring it gives 100 + 125 - 125 = 100 on each
    // axis.
    auto rope = hotspot("rope", {100, 100, 250, 250});
    std::vector<bool> heldInAction;
    GameAPI::getItemButton(rope, "itemRope",
                           [&] { heldInAction.push_back(Inventory::hasItem("itemRope")); });
    clickOn(rope);
    EXPECT_FALSE(rope->visible());
    EXPECT_TRUE(Inventory::hasItem("itemRope"));
    // The item is already held when the action runs, so adding comes before the action.
    EXPECT_EQ(heldInAction, (std::vector<bool>{true}));
    auto s = sparkles();
    ASSERT_EQ(s.size(), 1u);
    // A 250-unit hotspot at (100, 100) without "mcHit": the sparkle covers it exactly, on top.
    EXPECT_EQ(s[0]->x(), 100);
    EXPECT_EQ(s[0]->y(), 100);
    EXPECT_EQ(view()->getChildIndex(*s[0]), view()->numChildren() - 1);
    EXPECT_FALSE(rope->hasEventListener(rt::Event::CLICK));
    // The rope is hidden by now, but a direct dispatch would still reach a remaining handler. The
    // action count stays at one, and the log shows a single addition for both clicks.
    clickOn(rope);
    EXPECT_EQ(heldInAction.size(), 1u);
    EXPECT_EQ(log.take(), (Lines{"[i] : [Inventory] : Item 'itemRope' added."}));
}

TEST_F(HotspotTest, TheSparkleCentresOnMcHitTakenInTheHotspotsSpace) {
    auto lamp = hotspot("lamp", {300, 50, 40, 40});
    auto hit = std::make_shared<rt::Clip>();
    hit->setName("mcHit");
    hit->setPosition(20, 30);
    hit->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 100, 50}, 0xff000000)));
    lamp->addChild(hit);
    // The last argument asks for the sparkle, which a simple button doesn't otherwise need to be
    // given.
    GameAPI::simpleButton(lamp, nullptr, nullptr, "once", true);
    clickOn(lamp);
    auto s = sparkles();
    ASSERT_EQ(s.size(), 1u);
    // The centre of mcHit in the lamp's space is (20 + 100 / 2, 30 + 50 / 2) = (70, 55). Taking
    // off half of the 250-unit sparkle gives (70 - 125, 55 - 125) = (-55, -70). The lamp's own
    // position (300, 50) doesn't enter into it.
    EXPECT_EQ(s[0]->x(), -55);
    EXPECT_EQ(s[0]->y(), -70);
    EXPECT_FALSE(s[0]->mouseEnabled());
}

TEST_F(HotspotTest, TheSparklePlaysItsFramesThenLeavesAndOneLeavingTheStageEndsAtOnce) {
    auto a = hotspot("a", {10, 10, 20, 20});
    auto b = hotspot("b", {60, 10, 20, 20});
    GameAPI::simpleButton(a, nullptr, nullptr, "ever", true);
    clickOn(a);
    auto first = sparkles().at(0);
    EXPECT_EQ(first->totalFrames(), game::SparkleEffect::LAST_FRAME);
    EXPECT_TRUE(first->listening());
    // LAST_FRAME - 1 ticks run the effect from first frame to last. This stops one short, with the
    // sparkle still on its view, and the next tick takes it off.
    tick(game::SparkleEffect::LAST_FRAME - 2);
    EXPECT_EQ(first->parent(), view());
    tick();
    EXPECT_FALSE(first->parent());
    EXPECT_FALSE(first->listening());

    GameAPI::simpleButton(b, nullptr, nullptr, "ever", true);
    clickOn(b);
    // The first sparkle has left the view, so index 0 is now the second one.
    auto second = sparkles().at(0);
    // Three ticks leave it in mid-play, so reaching the last frame below is due to leaving the
    // stage and not to time.
    tick(3);
    // The game screen is left: the sparkle goes to its end and off its view.
    runtime->stage().removeChild(*game);
    EXPECT_EQ(second->currentFrame(), game::SparkleEffect::LAST_FRAME);
    EXPECT_FALSE(second->parent());
    EXPECT_FALSE(second->listening());
}

TEST_F(HotspotTest, AUseHotspotWorksOnlyWithItsItemSelectedAndRemovesItFirst) {
    Inventory::addItem("itemRope");
    // Adding an item selects it, so the key added last is the selected one and the rope is merely
    // held.
    Inventory::addItem("itemKey");
    auto grate = hotspot("grate", {100, 300, 100, 40});
    std::vector<bool> heldInAction;
    GameAPI::useItemButton(grate, "itemRope", true,
                           [&] { heldInAction.push_back(Inventory::hasItem("itemRope")); });
    clickOn(grate);  // the key is selected
    EXPECT_TRUE(grate->visible());
    EXPECT_TRUE(Inventory::hasItem("itemRope"));
    // Clicking the icon of the selected item clears the selection.
    click(icon(1));  // nothing selected
    ASSERT_EQ(gui::ControlPanel::selected(), std::nullopt);
    clickOn(grate);
    EXPECT_TRUE(heldInAction.empty());
    click(icon(0));
    log.take();
    clickOn(grate);
    // False means that the rope had already been removed when the action ran, the reverse of an
    // item hotspot, where the item is added first.
    EXPECT_EQ(heldInAction, (std::vector<bool>{false}));
    EXPECT_FALSE(grate->visible());
    EXPECT_EQ(log.take(), (Lines{"[i] : [Inventory] : Item 'itemRope' removed."}));
    // With the selected rope removed, the selection passes to the key that remains.
    EXPECT_EQ(gui::ControlPanel::selected(), "itemKey");
    EXPECT_TRUE(sparkles().empty());
}

TEST_F(HotspotTest, AUseHotspotThatKeepsItsItem) {
    Inventory::addItem("itemRope");
    auto grate = hotspot("grate", {100, 300, 100, 40});
    int used = 0;
    GameAPI::useItemButton(grate, "itemRope", false, [&] { ++used; });
    // No icon click is needed, as adding the rope has just selected it.
    clickOn(grate);
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(Inventory::hasItem("itemRope"));
    EXPECT_EQ(gui::ControlPanel::selected(), "itemRope");
}

TEST_F(HotspotTest, AClosedConditionLeavesTheBindingForTheNextClick) {
    auto rope = hotspot("rope", {100, 100, 50, 50});
    bool open = false;
    int asked = 0;
    // The condition counts its calls, so the test can show that it is asked anew on every click
    // and not once at binding.
    GameAPI::getItemButton(rope, "itemRope", nullptr, [&] {
        ++asked;
        return open;
    });
    clickOn(rope);
    EXPECT_TRUE(rope->visible());
    EXPECT_FALSE(Inventory::hasItem("itemRope"));
    EXPECT_TRUE(sparkles().empty());
    EXPECT_TRUE(log.take().empty());
    open = true;
    clickOn(rope);
    // One question per click: the closed first click used up nothing, and the second then ran in
    // full.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Inventory::hasItem("itemRope"));
    EXPECT_FALSE(rope->visible());
}

TEST_F(HotspotTest, ASecondBindingWarnsAndBothReact) {
    auto box = hotspot("box", {100, 100, 50, 50});
    std::vector<std::string> ran;
    GameAPI::simpleButton(
        box, [&] { ran.push_back("first"); }, nullptr, "ever");
    EXPECT_TRUE(log.take().empty());
    // The warning doesn't stop the binding. Both actions run on each click, in the order they were
    // bound.
    GameAPI::simpleButton(
        box, [&] { ran.push_back("second"); }, nullptr, "ever");
    EXPECT_EQ(log.take(), (Lines{"[!] : [Game] : {simpleButton} : Listener for this button 'box' "
                                 "already exists."}));
    clickOn(box);
    clickOn(box);
    EXPECT_EQ(ran, (Lines{"first", "second", "first", "second"}));
    // The other bindings warn under their own names.
    GameAPI::getItemButton(box, "itemRope");
    GameAPI::useItemButton(box, "itemRope");
    GameAPI::addViewButton(box, "view_02");
    EXPECT_EQ(log.take(),
              (Lines{"[!] : [Game] : {getItemButton} : Listener for this button 'box' already "
                     "exists.",
                     "[!] : [Game] : {useItemButton} : Listener for this button 'box' already "
                     "exists.",
                     "[!] : [Game] : {addViewButton} : Listener for this button 'box' already "
                     "exists."}));
}

TEST_F(HotspotTest, UnregisteredTargetsBindNothing) {
    auto box = hotspot("box", {100, 100, 50, 50});
    GameAPI::addViewButton(box, "view_09");
    GameAPI::getItemButton(box, "itemNothing");
    GameAPI::useItemButton(box, "itemNothing");
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {addViewButton} : View 'view_09' must be registered.",
                     "[X] : [Game] : {getItemButton} : Item 'itemNothing' must be registered.",
                     "[X] : [Game] : {useItemButton} : Item 'itemNothing' must be registered."}));
    EXPECT_FALSE(box->hasEventListener(rt::Event::CLICK));
    // The target is checked before any handler is attached, so a refusal leaves no hover handler
    // behind either.
    EXPECT_FALSE(box->hasEventListener(rt::Event::MOUSE_OVER));
}

TEST_F(HotspotTest, AViewHotspotShowsTheZoomCursorWhileThePointerIsOverIt) {
    auto cursor = runtime->library().create<game::Cursor>("Cursor");
    runtime->stage().addChild(cursor);
    // Putting the cursor on the stage is enough for Game to know it; the test makes no setCursor
    // call.
    ASSERT_EQ(Game::cursor(), cursor);
    auto door = hotspot("door", {100, 100, 50, 80});
    GameAPI::addViewButton(door, "view_02");
    // The door covers x 100 to 150 and y 100 to 180, so (120, 140) is inside it and (400, 40) is
    // well outside.
    runtime->pointer().moveTo(120, 140);
    EXPECT_EQ(cursor->currentLabel(), "_zoom");
    runtime->pointer().moveTo(400, 40);
    EXPECT_EQ(cursor->currentLabel(), "_forth");
}

}  // namespace
