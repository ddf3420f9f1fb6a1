/*
 * Puts a four-button arrow pad on the stage and turns input on its buttons into calls of functions
 * the caller supplies. Both ways in follow one path: drop the old pad, build a new one from the
 * art library, keep it in arrowPad, add it to the stage, then let listenToPad attach the handlers.
 * One mode reports press and release separately, the other a single tap or click.
 * _multiTouchBoolean has to be set before listenToPad runs, because it selects touch or mouse
 * events. A handler acts only while its own pad is still the hub's current one.
 */
#include <array>
#include <string_view>

#include "Runtime.h"
#include "base/Log.h"
#include "display/Container.h"
#include "log/DebugLog.h"
#include "mobile/AneGlobal.h"

namespace mobile {

namespace {

constexpr std::string_view PAD_SYMBOL = "ArrowPad";
constexpr std::string_view PAD_NAME = "arrowPad";
constexpr std::string_view MOVE_UP_LINE = "aneg===============moveUp()=========================";

// The four buttons in the order the operations take their functions.
struct PadButton {
    std::string_view child;
    std::string_view word;
    std::string_view keyCode;
};
// A position in this table is also the position in the moves vector and in directionHandler, so
// the three orders must change together. Index 2, for example, is leftBtn, moves[2] and _moveLeft.
constexpr std::array<PadButton, 4> BUTTONS{{
    {"upBtn", "up", "38"},
    {"downBtn", "down", "40"},
    {"leftBtn", "left", "37"},
    {"rightBtn", "right", "39"},
}};
constexpr std::size_t UP = 0, DOWN = 1, RIGHT = 3;

// A direction may come without a function; its button then still logs and records as usual, but
// calls nothing.
void call(const AneGlobal::PadFunction& f) {
    if (f) f();
}

}  // namespace

// Returns null when there is no runtime or no usable clip, and the callers then stop without a
// pad. A missing button does not stop the build: it is warned about here, and the later loops skip
// it.
std::shared_ptr<rt::Container> AneGlobal::makeArrowPad(double x, double y, double scale) {
    auto rt = runtime();
    if (!rt) return nullptr;
    auto& library = rt->library();
    std::shared_ptr<rt::Container> pad;
    if (library.hasSymbol(PAD_SYMBOL)) {
        // A pad asked for while the preloader still reads the art: its file is read now.
        library.readNow(PAD_SYMBOL);
        // The cast also yields null when the symbol produces something that is not a Container,
        // which ends in the same warning as a missing symbol.
        pad = std::dynamic_pointer_cast<rt::Container>(library.create(PAD_SYMBOL));
    }
    if (!pad) {
        rt::DebugLog::warn("the art has no clip symbol \"ArrowPad\": no arrow pad is shown");
        return nullptr;
    }
    for (const auto& b : BUTTONS)
        if (!pad->getChildByName(b.child))
            rt::DebugLog::warn("the art's \"ArrowPad\" has no button \"" + std::string(b.child) +
                               "\": that direction cannot be used");
    pad->setName(std::string(PAD_NAME));
    pad->setX(x);
    pad->setY(y);
    pad->setScaleX(scale);
    pad->setScaleY(scale);
    return pad;
}

void AneGlobal::useArrowPad(double x, double y, double scale, PadFunction ane_moveUp,
                            PadFunction ane_moveDown, PadFunction ane_moveLeft,
                            PadFunction ane_moveRight, PadFunction ane_onKeyUp, double alpha) {
    // The old pad goes first, so it is gone even when the new one cannot be made.
    destroyUseArrowPad();
    auto pad = makeArrowPad(x, y, scale);
    if (!pad) return;
    _multiTouchBoolean = !isWindows();
    const std::vector<PadFunction> moves{std::move(ane_moveUp), std::move(ane_moveDown),
                                         std::move(ane_moveLeft), std::move(ane_moveRight)};
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button = pad->getChildByName(BUTTONS[i].child);
        if (!button) continue;
        // A direction without a function is hidden instead of shown dead. With functions for left
        // and right alone, the up and down buttons disappear and the other two get alpha.
        if (moves[i])
            button->setAlpha(alpha);
        else
            button->setVisible(false);
    }
    game::debugLog(
        "initArrowPad-----------------------------------------------------------------------");
    // Must come before listenToPad, which finds the buttons through arrowPad. Without a stage the
    // pad is still kept and listened to.
    arrowPad = pad;
    if (auto stage = getStage()) stage->addChild(pad);
    listenToPad(PadMode::KeyUp, false, moves, ane_onKeyUp);
}

// Unlike useArrowPad, this leaves buttons without a function visible and lets the caller, not the
// platform, choose touch or mouse input.
void AneGlobal::initArrowPad(double x, double y, double scale, bool broadcast,
                             PadFunction ane_moveUp, PadFunction ane_moveDown,
                             PadFunction ane_moveLeft, PadFunction ane_moveRight, double alpha,
                             bool multiTouchBoolean) {
    destroyArrowPad();
    auto pad = makeArrowPad(x, y, scale);
    if (!pad) return;
    for (const auto& b : BUTTONS)
        if (auto button = pad->getChildByName(b.child)) button->setAlpha(alpha);
    _multiTouchBoolean = multiTouchBoolean;
    game::debugLog(
        "initArrowPad-----------------------------------------------------------------------");
    arrowPad = pad;
    if (auto stage = getStage()) stage->addChild(pad);
    listenToPad(PadMode::Tap, broadcast,
                {std::move(ane_moveUp), std::move(ane_moveDown), std::move(ane_moveLeft),
                 std::move(ane_moveRight)},
                {});
}

// Needs arrowPad to be set and moves to hold one entry for each button, since moves[i] is not
// range-checked.
void AneGlobal::listenToPad(PadMode mode, bool broadcast, const std::vector<PadFunction>& moves,
                            const PadFunction& onKeyUp) {
    auto rt = runtime();
    const bool touch = _multiTouchBoolean;
    if (touch && rt) rt->pointer().setTouchMode(true);
    if (mode == PadMode::KeyUp)
        game::debugLog(touch ? "initArrowPad: touch-screen virtual keys"
                             : "initArrowPad: mouse virtual keys");
    // The handlers go with the pad: they lapse with it, and do nothing once it is removed,
    // even while someone else still holds it.
    std::weak_ptr<AneGlobal> self = weak_from_this();
    // Weak, because the handlers sit on the pad's own buttons: a strong pointer here would let the
    // pad keep itself alive.
    std::weak_ptr<rt::Container> weakPad = arrowPad;
    // Comparing with arrowPad is what silences a replaced pad: once pad B is current, a handler of
    // pad A gets null even if A still exists. The strong pointer returned keeps the hub alive
    // until the handler ends.
    auto hubOfPad = [self, weakPad]() -> std::shared_ptr<AneGlobal> {
        auto hub = self.lock();
        auto pad = weakPad.lock();
        return hub && pad && hub->arrowPad == pad ? hub : nullptr;
    };
    std::weak_ptr<const void> owner = arrowPad;
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button = arrowPad->getChildByName(BUTTONS[i].child);
        if (!button) continue;
        // Copied into the handlers because moves belongs to the caller and may be a temporary, as
        // it is in initArrowPad.
        const PadFunction move = moves[i];
        const PadButton b = BUTTONS[i];
        if (mode == PadMode::KeyUp) {
            auto press = [hubOfPad, move, i, touch](rt::Event&) {
                if (!hubOfPad()) return;
                if (i == UP) game::debugLog(MOVE_UP_LINE);
                call(move);
                if (touch && i == RIGHT) game::debugLog("aneg right");
            };
            // A release records its button's code whether or not a press on it came first.
            auto release = [hubOfPad, onKeyUp, b, i, touch](rt::Event&) {
                auto hub = hubOfPad();
                if (!hub) return;
                // Stored before onKeyUp is called, so that function can already read which button
                // was released. Releasing leftBtn gives "37".
                hub->vk_currKeycode = std::string(b.keyCode);
                if (!touch && i == DOWN) {
                    game::debugLog("aneg mouse up: down");
                    game::debugLog("vk_currKeycode " + *hub->vk_currKeycode);
                }
                call(onKeyUp);
            };
            button->addEventListener(touch ? rt::Event::TOUCH_BEGIN : rt::Event::MOUSE_DOWN, press,
                                     owner);
            button->addEventListener(touch ? rt::Event::TOUCH_END : rt::Event::MOUSE_UP, release,
                                     owner);
        } else if (touch) {
            auto tap = [hubOfPad, move, broadcast, i](rt::Event&) {
                auto hub = hubOfPad();
                if (!hub) return;
                if (i == UP && !broadcast) game::debugLog(MOVE_UP_LINE);
                // The handler is read at the tap, so that one filled in later is used.
                call(broadcast ? hub->directionHandler(i) : move);
                if (i == RIGHT) game::debugLog(broadcast ? "aneg right..." : "aneg right");
            };
            button->addEventListener(rt::Event::TOUCH_TAP, tap, owner);
        } else {
            // With mouse input the broadcast option changes nothing.
            auto click = [hubOfPad, move, i](rt::Event&) {
                if (!hubOfPad()) return;
                if (i == UP) game::debugLog(MOVE_UP_LINE);
                call(move);
            };
            button->addEventListener(rt::Event::CLICK, click, owner);
        }
    }
}

// Returns a reference into the hub, so the caller must keep the hub alive while using it; the tap
// handler does so through its hub pointer. An index above 3 makes at() throw.
const AneGlobal::PadFunction& AneGlobal::directionHandler(std::size_t index) const {
    const std::array<const PadFunction*, 4> handlers{&_moveUp, &_moveDown, &_moveLeft, &_moveRight};
    return *handlers.at(index);
}

void AneGlobal::removeArrowPad() {
    if (!arrowPad) return;
    // The parent lets go first, while arrowPad still holds the object that removeChild needs.
    if (auto parent = arrowPad->parent()) parent->removeChild(*arrowPad);
    // From here on hubOfPad returns null for the old pad's handlers.
    arrowPad.reset();
    game::debugLog("arrowPad destroyed!!!--------------------------");
}

// Both destroy calls do the same removal, so either one clears a pad made by either entry point,
// and calling them with no pad does nothing.
void AneGlobal::destroyUseArrowPad() {
    removeArrowPad();
}

void AneGlobal::destroyArrowPad() {
    removeArrowPad();
}

}  // namespace mobile
