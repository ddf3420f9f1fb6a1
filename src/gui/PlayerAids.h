#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "display/Container.h"
#include "display/Geometry.h"

namespace rt {
class KeyboardEvent;
class Runtime;
}  // namespace rt

namespace gui {

// The two aids for players who cannot search the picture with a mouse: holding Space
// outlines everything in the current view that would react to a click now, and the
// keyboard plays the game (Tab and Shift+Tab move a focus ring through the screen's controls,
// then the bar's icons and the arrows; Enter clicks the focused one; left, right and down take
// the left, right and back arrows). A layer on top of the stage that never takes the pointer;
// it changes no game state but through the clicks it makes.
class PlayerAids : public rt::Container {
  public:
    struct Settings {
        bool hotspotReveal = true;
    };

    // Puts the layer on top of the stage (replacing one put there before) and listens to the
    // app's keys for as long as it lives there.
    static std::shared_ptr<PlayerAids> install(const std::shared_ptr<rt::Runtime>& runtime,
                                               Settings settings);

    // Whether the outlines show now, and what they outline (stage units).
    bool revealing() const { return revealing_; }
    std::vector<rt::Rect> outlined() const { return outlined_; }
    // What the reveal outlines now: the current view's hotspots that would react to a click,
    // and whatever else in it answers one (a close-up's keys and drums), in drawing order.
    std::vector<std::shared_ptr<rt::DisplayObject>> revealed() const;
    // The controls Tab goes through now, in order.
    std::vector<std::shared_ptr<rt::DisplayObject>> focusables() const;
    std::shared_ptr<rt::DisplayObject> focused() const { return focused_.lock(); }
    // Where the pointer reaches `object` (the same topmost-target test a real click has), or
    // nothing when it is covered or off the stage.
    std::optional<rt::Point> pointerPoint(const rt::DisplayObject& object) const;

  private:
    void onKeyDown(rt::KeyboardEvent& e);
    void onKeyUp(rt::KeyboardEvent& e);
    void refresh();
    void moveFocus(int step);
    void clickOn(const rt::DisplayObject& object);
    void clickArrow(const char* name);
    // Where `object` is outlined (stage units, which are this layer's), remembered while
    // its bounds stay the same.
    rt::Rect outlineOf(const rt::DisplayObject& object);
    // The game screen is up (not the menu, intro or game-over screen).
    bool gameScreenShows() const;

    Settings settings_;
    bool held_ = false;
    bool revealing_ = false;
    std::vector<rt::Rect> outlined_;
    std::optional<rt::Rect> ring_;
    std::weak_ptr<rt::DisplayObject> focused_;
    std::shared_ptr<rt::Container> outlines_, focusRing_;
    struct Box {
        std::weak_ptr<const rt::EventDispatcher> object;
        rt::Rect bounds, box;
    };
    std::vector<Box> boxes_;
};

}  // namespace gui
