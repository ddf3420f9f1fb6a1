/*
 * Implements an on-screen arrow pad as a class of its own, which owns the clip and the handlers'
 * targets. useArrowPad listens for press and release, initArrowPad for a single tap or click; each
 * removes the current pad, builds another, sets touch_ and pad_, and ends in listen, which depends
 * on both. Input then flows from a button's event through a check that the pad is still current to
 * the caller's function. The object must be held by a shared_ptr, because the handlers reach it
 * through weak_from_this and would otherwise stay silent.
 */
#include "mobile/ArrowPad.h"

#include <array>
#include <string_view>

#include "Runtime.h"
#include "base/Log.h"
#include "display/Container.h"
#include "log/DebugLog.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubPlatform.h"

namespace mobile {

namespace {

constexpr std::string_view PAD_SYMBOL = "ArrowPad";
constexpr std::string_view PAD_NAME = "arrowPad";
constexpr std::string_view MOVE_UP_LINE = "aneg===============moveUp()=========================";
constexpr std::string_view MADE_LINE =
    "initArrowPad-----------------------------------------------------------------------";

// The four buttons in the order the operations take their functions.
struct PadButton {
    std::string_view child;
    std::string_view word;
    std::string_view keyCode;
};
// listen uses one index for this table, for moves and for directionHandler. Index 3 is rightBtn,
// moves[3] and moveRight_, and reordering one of them alone would cross the directions.
constexpr std::array<PadButton, 4> BUTTONS{{
    {"upBtn", "up", "38"},
    {"downBtn", "down", "40"},
    {"leftBtn", "left", "37"},
    {"rightBtn", "right", "39"},
}};
constexpr std::size_t UP = 0, DOWN = 1, RIGHT = 3;

void call(const ArrowPad::PadFunction& f) {
    if (f) f();
}

}  // namespace

ArrowPad::ArrowPad(std::shared_ptr<DeviceProfile> device) : device_(std::move(device)) {}

// Null means that no pad can be shown: no runtime, no such symbol, or a symbol that is not a
// Container. Absent buttons are only warned about, and the remaining directions still work.
std::shared_ptr<rt::Container> ArrowPad::makePad(double x, double y, double scale) {
    auto rt = publishedRuntime();
    if (!rt) return nullptr;
    auto& library = rt->library();
    std::shared_ptr<rt::Container> pad;
    if (library.hasSymbol(PAD_SYMBOL)) {
        // A pad asked for while the preloader still reads the art: its file is read now.
        library.readNow(PAD_SYMBOL);
        // create returns a more general object; the dynamic cast turns one of the wrong kind into
        // null, which the check below handles.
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

void ArrowPad::useArrowPad(double x, double y, double scale, PadFunction moveUp,
                           PadFunction moveDown, PadFunction moveLeft, PadFunction moveRight,
                           PadFunction onKeyUp, double alpha) {
    // Runs before the new pad is built, so a failed build leaves no pad at all.
    remove();
    auto pad = makePad(x, y, scale);
    if (!pad) return;
    // Touch input is used everywhere but on Windows. listen reads this flag, so it is set first.
    touch_ = !device_->isWindows();
    const std::vector<PadFunction> moves{std::move(moveUp), std::move(moveDown),
                                         std::move(moveLeft), std::move(moveRight)};
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button = pad->getChildByName(BUTTONS[i].child);
        if (!button) continue;
        // Only usable directions stay visible: if moveUp is empty, upBtn is hidden and alpha goes
        // to the buttons that have a function.
        if (moves[i])
            button->setAlpha(alpha);
        else
            button->setVisible(false);
    }
    game::debugLog(MADE_LINE);
    // listen looks the buttons up in pad_ and ties the handlers to it, so the assignment cannot
    // move below that call.
    pad_ = pad;
    if (auto stage = publishedStage()) stage->addChild(pad);
    listen(Mode::KeyUp, false, moves, onKeyUp);
}

void ArrowPad::initArrowPad(double x, double y, double scale, bool broadcast, PadFunction moveUp,
                            PadFunction moveDown, PadFunction moveLeft, PadFunction moveRight,
                            double alpha, bool touch) {
    remove();
    auto pad = makePad(x, y, scale);
    if (!pad) return;
    // Every button present gets alpha and stays visible, with or without a function, because a
    // broadcast pad may have its handlers filled in later.
    for (const auto& b : BUTTONS)
        if (auto button = pad->getChildByName(b.child)) button->setAlpha(alpha);
    touch_ = touch;
    game::debugLog(MADE_LINE);
    pad_ = pad;
    if (auto stage = publishedStage()) stage->addChild(pad);
    listen(Mode::Tap, broadcast,
           {std::move(moveUp), std::move(moveDown), std::move(moveLeft), std::move(moveRight)}, {});
}

// Expects a current pad and one entry in moves per button. onKeyUp matters only in KeyUp mode and
// broadcast only for touch taps.
void ArrowPad::listen(Mode mode, bool broadcast, const std::vector<PadFunction>& moves,
                      const PadFunction& onKeyUp) {
    auto rt = publishedRuntime();
    const bool touch = touch_;
    // Mouse input leaves the pointer's mode as it finds it.
    if (touch && rt) rt->pointer().setTouchMode(true);
    if (mode == Mode::KeyUp)
        game::debugLog(touch ? "initArrowPad: touch-screen virtual keys"
                             : "initArrowPad: mouse virtual keys");
    // The handlers go with the pad: they lapse with it, and do nothing once it is removed,
    // even while someone else still holds it.
    std::weak_ptr<ArrowPad> self = weak_from_this();
    // Handlers live on the pad's buttons, so holding the pad strongly in them would create an
    // ownership cycle.
    std::weak_ptr<rt::Container> weakPad = pad_;
    // Gives a strong pointer only if the object exists, the clip exists and the clip is still
    // pad_. After a second useArrowPad call, events from the first clip fail the last test and are
    // ignored.
    auto ownerOfPad = [self, weakPad]() -> std::shared_ptr<ArrowPad> {
        auto owner = self.lock();
        auto pad = weakPad.lock();
        return owner && pad && owner->pad_ == pad ? owner : nullptr;
    };
    std::weak_ptr<const void> owner = pad_;
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        auto button = pad_->getChildByName(BUTTONS[i].child);
        if (!button) continue;
        // Each handler needs its own copy, as moves does not outlive the call that set up the pad.
        const PadFunction move = moves[i];
        const PadButton b = BUTTONS[i];
        if (mode == Mode::KeyUp) {
            auto press = [ownerOfPad, move, i, touch](rt::Event&) {
                if (!ownerOfPad()) return;
                if (i == UP) game::debugLog(MOVE_UP_LINE);
                call(move);
                if (touch && i == RIGHT) game::debugLog("aneg right");
            };
            // A release records its button's code whether or not a press on it came first.
            auto release = [ownerOfPad, onKeyUp, b, i, touch](rt::Event&) {
                auto pad = ownerOfPad();
                if (!pad) return;
                // Recorded ahead of onKeyUp so that the callback sees the new code; releasing
                // rightBtn stores "39".
                pad->lastKeyCode_ = std::string(b.keyCode);
                if (!touch && i == DOWN) {
                    game::debugLog("aneg mouse up: down");
                    game::debugLog("vk_currKeycode " + *pad->lastKeyCode_);
                }
                call(onKeyUp);
            };
            button->addEventListener(touch ? rt::Event::TOUCH_BEGIN : rt::Event::MOUSE_DOWN, press,
                                     owner);
            button->addEventListener(touch ? rt::Event::TOUCH_END : rt::Event::MOUSE_UP, release,
                                     owner);
        } else if (touch) {
            // In broadcast mode the function passed for the button is ignored in favour of the
            // member for the same index. The local pad pointer keeps that member alive during the
            // call.
            auto tap = [ownerOfPad, move, broadcast, i](rt::Event&) {
                auto pad = ownerOfPad();
                if (!pad) return;
                if (i == UP && !broadcast) game::debugLog(MOVE_UP_LINE);
                // The handler is read at the tap, so that one filled in later is used.
                call(broadcast ? pad->directionHandler(i) : move);
                if (i == RIGHT) game::debugLog(broadcast ? "aneg right..." : "aneg right");
            };
            button->addEventListener(rt::Event::TOUCH_TAP, tap, owner);
        } else {
            // With mouse input the broadcast option changes nothing.
            auto click = [ownerOfPad, move, i](rt::Event&) {
                if (!ownerOfPad()) return;
                if (i == UP) game::debugLog(MOVE_UP_LINE);
                call(move);
            };
            button->addEventListener(rt::Event::CLICK, click, owner);
        }
    }
}

// Hands out a reference, not a copy, so it is valid only as long as this object. at() throws for
// an index beyond the four directions.
const ArrowPad::PadFunction& ArrowPad::directionHandler(std::size_t index) const {
    const std::array<const PadFunction*, 4> handlers{&moveUp_, &moveDown_, &moveLeft_, &moveRight_};
    return *handlers.at(index);
}

// Does nothing without a pad, so it can be called at any time and repeatedly.
void ArrowPad::remove() {
    if (!pad_) return;
    // Detaching needs the object, so it happens before pad_ is released.
    if (auto parent = pad_->parent()) parent->removeChild(*pad_);
    // Also disarms the old handlers, since ownerOfPad no longer finds its clip in pad_, even if
    // other code still holds the clip.
    pad_.reset();
    game::debugLog("arrowPad destroyed!!!--------------------------");
}

}  // namespace mobile
