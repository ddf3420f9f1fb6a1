/*
 * Adds keyboard play and a hotspot reveal as a layer over the stage. install() builds the layer
 * and hooks it to key, touch and frame events; these change the held or focused state or make a
 * click, and refresh() then derives from that state what to draw. Clicks go through the runtime's
 * pointer, so a control reacts as it would to a real one. pointerPoint() decides both what counts
 * as reachable and where to click. Focus is held weakly, so it never keeps a removed control
 * alive.
 */
#include "gui/PlayerAids.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Runtime.h"
#include "display/Pointer.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "event/Event.h"
#include "game/Game.h"
#include "gui/OutlineArt.h"

namespace gui {

namespace {

// install() finds an earlier layer by this name in order to remove it.
constexpr const char* kLayerName = "playerAids";

// A visible object under a hidden parent does not show, so the whole chain of parents is checked.
bool shows(const rt::DisplayObject& object) {
    if (!object.onStage()) return false;
    for (const rt::DisplayObject* o = &object; o; o = o->parent().get())
        if (!o->visible()) return false;
    return true;
}

// Also true for the holder itself; false when the holder is null or not a container.
bool within(const rt::DisplayObject& object, const std::shared_ptr<rt::DisplayObject>& holder) {
    auto c = std::dynamic_pointer_cast<rt::Container>(holder);
    return c && (c.get() == &object || c->contains(object));
}

bool sameRects(const std::vector<rt::Rect>& a, const std::vector<rt::Rect>& b) {
    // The four-iterator form also compares lengths, so lists of different sizes are never equal.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const rt::Rect& x, const rt::Rect& y) {
            return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
        });
}

// The soft amber of the reveal, and the stronger cream ring with a dark rim of the focus.
OutlineArt::Style revealStyle() {
    return {};
}
OutlineArt::Style focusStyle() {
    OutlineArt::Style s;
    s.rgb = 0xfff6de;
    s.line = 2.4;
    s.glow = 4;
    s.glowAlpha = 0.45;
    s.radius = 6;
    s.edge = 1.4;
    return s;
}

void draw(rt::Container& into, const std::vector<rt::Rect>& rects, const OutlineArt::Style& style) {
    into.removeChildren();
    for (const auto& r : rects) {
        auto shape = std::make_shared<rt::Shape>(std::make_shared<OutlineArt>(r, style));
        into.addChild(shape);
    }
}

// The box of where `object` takes the pointer (stage units): the shape of its hit area when it
// has one, so that the outline is the click's area, else its own shape. Bounds can reach past
// the art (an element whose ink librsvg measures loosely), so the shape is sampled.
rt::Rect drawnBox(const rt::DisplayObject& object, const rt::Stage& stage) {
    const auto* c = dynamic_cast<const rt::Container*>(&object);
    const std::shared_ptr<rt::DisplayObject> area = c ? c->hitArea() : nullptr;
    const rt::DisplayObject& shape = area ? *area : object;
    // Clipping to the stage spends the samples on the visible part only.
    const rt::Rect b =
        shape.boundsIn(nullptr).intersected({0, 0, stage.stageWidth(), stage.stageHeight()});
    if (b.empty()) return b;
    constexpr int n = 64;
    const double sx = b.width / n, sy = b.height / n;
    double l = b.right(), t = b.bottom(), r = b.x, bottom = b.y;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double x = b.x + (i + 0.5) * sx, y = b.y + (j + 0.5) * sy;
            if (!shape.hitTestPoint(x, y, true)) continue;
            // Each sample is the centre of a cell, so a hit widens the box to the cell's edges. In
            // a box 128 wide at x = 0, cells are 2 wide, and a hit at 1 covers 0 to 2.
            l = std::min(l, x - sx / 2);
            t = std::min(t, y - sy / 2);
            r = std::max(r, x + sx / 2);
            bottom = std::max(bottom, y + sy / 2);
        }
    }
    // No sample hit anything, as can happen with very thin art, so the clipped bounds stand in.
    if (r <= l || bottom <= t) return b;
    return {l, t, r - l, bottom - t};
}

}  // namespace

rt::Rect PlayerAids::outlineOf(const rt::DisplayObject& object) {
    auto stage = object.stage();
    if (!stage) return {};
    const rt::Rect bounds = object.boundsIn(nullptr);
    const rt::EventDispatcher* key = &object;
    // drawnBox() makes up to 4096 hit tests and refresh() runs every frame, so a box is sampled
    // again only when the object's bounds change.
    for (const auto& c : boxes_)
        if (c.object.lock().get() == key && sameRects({c.bounds}, {bounds})) return c.box;
    // Drops this object's outdated entry and those of destroyed objects, which keeps the list to
    // one entry per live object.
    std::erase_if(boxes_, [&](const Box& c) {
        auto o = c.object.lock();
        return !o || o.get() == key;
    });
    boxes_.push_back({object.weak_from_this(), bounds, drawnBox(object, *stage)});
    return boxes_.back().box;
}

std::shared_ptr<PlayerAids> PlayerAids::install(const std::shared_ptr<rt::Runtime>& runtime,
                                                Settings settings) {
    auto& stage = runtime->stage();
    while (auto old = stage.getChildByName(kLayerName)) stage.removeChild(*old);
    auto aids = std::make_shared<PlayerAids>();
    aids->settings_ = settings;
    aids->setName(kLayerName);
    aids->setRuntime(runtime);
    // The layer lies above everything, so if it took the pointer, pointerPoint() would find every
    // control beneath it covered.
    aids->setMouseEnabled(false);
    aids->setMouseChildren(false);
    aids->outlines_ = std::make_shared<rt::Container>();
    aids->focusRing_ = std::make_shared<rt::Container>();
    // The outlines go in first, so the focus ring is drawn over them.
    aids->addChild(aids->outlines_);
    aids->addChild(aids->focusRing_);
    stage.addChild(aids);
    // The listeners hold the layer weakly so that they do not keep it alive. The onStage() checks
    // below silence a layer that has been taken off the stage but still exists.
    std::weak_ptr<PlayerAids> weak = aids;
    auto& app = runtime->app();
    app.addEventListener(
        rt::Event::KEY_DOWN,
        [weak](rt::Event& e) {
            auto self = weak.lock();
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
            if (self && key && self->onStage()) self->onKeyDown(*key);
        },
        aids);
    app.addEventListener(
        rt::Event::KEY_UP,
        [weak](rt::Event& e) {
            auto self = weak.lock();
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
            if (self && key && self->onStage()) self->onKeyUp(*key);
        },
        aids);
    app.addEventListener(
        rt::Event::TOUCH_COUNT,
        [weak](rt::Event&) {
            if (auto self = weak.lock(); self && self->onStage()) self->refresh();
        },
        aids);
    // Refreshing on each frame lets the outlines and the ring follow controls that move, appear or
    // vanish without any key being pressed.
    aids->addEventListener(
        rt::Event::ENTER_FRAME,
        [weak](rt::Event&) {
            if (auto self = weak.lock()) self->refresh();
        },
        aids);
    return aids;
}

bool PlayerAids::gameScreenShows() const {
    auto game = game::Game::instance();
    return game && shows(*game) && game::Game::currentView();
}

void PlayerAids::onKeyDown(rt::KeyboardEvent& e) {
    if (e.keyName == "space") {
        held_ = true;
    } else if (e.keyName == "tab") {
        moveFocus(e.shiftKey ? -1 : 1);
    } else if (e.keyName == "enter") {
        // `f` holds a strong reference, so the control outlives the click even if its handler
        // removes it.
        if (auto f = focused()) clickOn(*f);
    } else if (e.keyName == "left") {
        clickArrow("leftVBtn");
    } else if (e.keyName == "right") {
        clickArrow("rightVBtn");
    } else if (e.keyName == "down") {
        clickArrow("backVBtn");
    } else {
        // Other keys change nothing here, so no refresh is needed.
        return;
    }
    refresh();
}

void PlayerAids::onKeyUp(rt::KeyboardEvent& e) {
    if (e.keyName != "space") return;
    held_ = false;
    // The outlines may stay after Space is released, since refresh() also counts two touching
    // fingers.
    refresh();
}

std::optional<rt::Point> PlayerAids::pointerPoint(const rt::DisplayObject& object) const {
    auto rt = runtime();
    auto stage = object.stage();
    if (!rt || !stage) return std::nullopt;
    const rt::Rect area =
        object.boundsIn(nullptr).intersected({0, 0, stage->stageWidth(), stage->stageHeight()});
    if (area.empty()) return std::nullopt;
    auto& pointer = rt->pointer();
    // A hit on a descendant counts as reaching the object; a hit on something covering it does
    // not.
    auto reaches = [&](rt::Point p) {
        auto target = pointer.targetAt(p);
        if (!target) return false;
        if (target.get() == &object) return true;
        auto c = dynamic_cast<const rt::Container*>(&object);
        return c && c->contains(*target);
    };
    const rt::Point centre{area.x + area.width / 2, area.y + area.height / 2};
    if (reaches(centre)) return centre;
    // A grid over the bounds, the point nearest the centre first.
    constexpr int n = 24;
    std::optional<rt::Point> best;
    double bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const rt::Point p{area.x + (i + 0.5) * area.width / n,
                              area.y + (j + 0.5) * area.height / n};
            const double d = std::hypot(p.x - centre.x, p.y - centre.y);
            // The cheap distance test comes first, so the pointer is asked only about points that
            // would improve the result. On a tie the first point found stays.
            if ((!best || d < bestDistance) && reaches(p)) {
                best = p;
                bestDistance = d;
            }
        }
    }
    return best;
}

std::vector<std::shared_ptr<rt::DisplayObject>> PlayerAids::revealed() const {
    std::vector<std::shared_ptr<rt::DisplayObject>> out;
    auto view = game::Game::currentView();
    auto store = view ? view->getStore() : nullptr;
    if (!store) return out;
    // Asked once for the whole walk; a bound hotspot counts only if it is in this list.
    const auto hotspots = game::Game::reactiveHotspots();
    // Depth first through the view, so that the order is the order of drawing. What answers a
    // click without a binding (a puzzle's keys and drums) counts while the pointer reaches it,
    // as it does for Tab.
    std::function<void(const std::shared_ptr<rt::DisplayObject>&)> visit =
        [&](const std::shared_ptr<rt::DisplayObject>& object) {
            auto c = std::dynamic_pointer_cast<rt::Container>(object);
            // A hidden container ends the walk here, so its children are skipped too.
            if (!c || !c->visible()) return;
            if (c != store) {
                const bool control =
                    game::Game::isBoundHotspot(*c)
                        ? std::find(hotspots.begin(), hotspots.end(), c) != hotspots.end()
                        : c->mouseEnabled() && c->hasEventListener(rt::Event::CLICK) && shows(*c) &&
                              pointerPoint(*c);
                // A container is added before its children are visited, which gives the drawing
                // order.
                if (control) out.push_back(c);
            }
            for (const auto& child : c->children()) visit(child);
        };
    visit(store);
    return out;
}

std::vector<std::shared_ptr<rt::DisplayObject>> PlayerAids::focusables() const {
    // Controls are sorted into four groups during one walk and joined at the end: the screen's
    // own, the bar's, the arrows, then the rest of the interface.
    std::vector<std::shared_ptr<rt::DisplayObject>> screen, bar, arrows, rest;
    auto stage = this->stage();
    if (!stage) return screen;
    auto game = game::Game::instance();
    auto gui = game ? game->gui() : nullptr;
    auto panel = gui ? gui->getChildByName("panel") : nullptr;
    std::function<void(const std::shared_ptr<rt::DisplayObject>&)> visit =
        [&](const std::shared_ptr<rt::DisplayObject>& object) {
            auto c = std::dynamic_pointer_cast<rt::Container>(object);
            if (!c || !c->visible() || c.get() == this) return;
            // A bound hotspot is a control while it would react; anything else that answers
            // a click is one while the pointer reaches it.
            const bool control = game::Game::isBoundHotspot(*c)
                                     ? game::Game::reactsToClick(*c)
                                     : c->mouseEnabled() && c->hasEventListener(rt::Event::CLICK);
            // The pointer search can take hundreds of tests, so it runs last, for controls that
            // pass the cheaper checks.
            if (control && shows(*c) && pointerPoint(*c)) {
                // The panel is itself a child of `gui`, so it must be tested first or the bar's
                // icons would fall into `rest`.
                if (panel && within(*c, panel))
                    bar.push_back(c);
                else if (gui && c->parent() == gui &&
                         (c->name() == "backVBtn" || c->name() == "leftVBtn" ||
                          c->name() == "rightVBtn"))
                    arrows.push_back(c);
                else if (gui && within(*c, gui))
                    rest.push_back(c);
                else
                    screen.push_back(c);
            }
            // With mouseChildren off the children cannot be clicked on their own, so Tab does not
            // stop at them.
            if (c->mouseChildren())
                for (const auto& child : c->children()) visit(child);
        };
    for (const auto& child : stage->children()) visit(child);
    // The arrows in the order of the keys that also take them: left, right, back.
    auto rank = [](const std::shared_ptr<rt::DisplayObject>& o) {
        return o->name() == "leftVBtn" ? 0 : o->name() == "rightVBtn" ? 1 : 2;
    };
    std::stable_sort(arrows.begin(), arrows.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (auto* group : {&bar, &arrows, &rest})
        screen.insert(screen.end(), group->begin(), group->end());
    return screen;
}

void PlayerAids::moveFocus(int step) {
    auto list = focusables();
    if (list.empty()) {
        focused_.reset();
        return;
    }
    // Signed, because the index can be -1 before it is wrapped.
    const auto n = static_cast<long>(list.size());
    auto at = std::find(list.begin(), list.end(), focused());
    // With five controls and none focused, Tab goes from -1 to 0, the first; Shift+Tab goes from 0
    // to -1, which wraps to 4, the last. A focused control that has left the list is treated as
    // none.
    long index = at == list.end() ? (step > 0 ? -1 : 0) : at - list.begin();
    index = ((index + step) % n + n) % n;
    const auto& target = list[static_cast<std::size_t>(index)];
    focused_ = target;
    // The game's pointer goes to the control, so that a keyboard player sees what a pointer
    // over it shows: the cursor's shape and an icon's title. The system pointer stays where
    // it is, and its next move takes the game's pointer back.
    auto rt = runtime();
    if (auto p = pointerPoint(*target); rt && p) rt->pointer().moveTo(p->x, p->y);
}

void PlayerAids::clickOn(const rt::DisplayObject& object) {
    auto rt = runtime();
    // The point is looked up afresh, so a control that has been covered or hidden since it got the
    // focus is not clicked.
    auto p = pointerPoint(object);
    if (!rt || !p || !shows(object)) return;
    auto& pointer = rt->pointer();
    // The pointer has to be on the control before the press. `object` is not touched after that,
    // as its handlers may change the stage.
    pointer.moveTo(p->x, p->y);
    pointer.press();
    pointer.release();
}

void PlayerAids::clickArrow(const char* name) {
    auto game = game::Game::instance();
    // Outside the game screen the arrow keys do nothing, and neither does a key whose arrow is
    // absent or hidden.
    auto gui = game && gameScreenShows() ? game->gui() : nullptr;
    auto arrow = gui ? gui->getChildByName(name) : nullptr;
    if (arrow && shows(*arrow)) clickOn(*arrow);
}

void PlayerAids::refresh() {
    // Children added to the stage later would cover the layer, so it moves back to the top
    // whenever it is not last.
    if (auto stage = this->stage();
        stage && stage->getChildIndex(*this) != stage->numChildren() - 1)
        stage->setChildIndex(*this, stage->numChildren() - 1);

    std::vector<rt::Rect> rects;
    auto rt = runtime();
    const bool twoFingers = rt && rt->app().touchCount() >= 2;
    // Worked out anew each time, so the reveal ends by itself when the game screen goes away.
    revealing_ = (held_ || twoFingers) && settings_.hotspotReveal && gameScreenShows();
    if (revealing_)
        for (const auto& c : revealed()) rects.push_back(outlineOf(*c));
    // Shapes are rebuilt only when a rectangle differs. When the reveal ends, `rects` is empty and
    // draw() just clears the old outlines.
    if (!sameRects(rects, outlined_)) {
        outlined_ = rects;
        draw(*outlines_, outlined_, revealStyle());
    }

    // The ring follows its control, and goes with it.
    std::optional<rt::Rect> ring;
    if (auto f = focused(); f && shows(*f)) {
        const rt::Rect b = outlineOf(*f);
        // The ring stands two units off on every side: a 40 by 20 box at (10, 10) gets a 44 by 24
        // ring at (8, 8).
        ring = rt::Rect{b.x - 2, b.y - 2, b.width + 4, b.height + 4};
    } else {
        // A control that no longer shows loses the focus for good, so the next Tab starts from the
        // first control.
        focused_.reset();
    }
    // `ring_` is read only when both rings exist, because the first test already catches one
    // without the other.
    const bool changed =
        ring.has_value() != ring_.has_value() || (ring && !sameRects({*ring}, {*ring_}));
    if (changed) {
        ring_ = ring;
        draw(*focusRing_, ring ? std::vector<rt::Rect>{*ring} : std::vector<rt::Rect>{},
             focusStyle());
    }
}

}  // namespace gui
