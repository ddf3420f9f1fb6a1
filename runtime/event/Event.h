/*
 * Carries one report from its sender to listeners. The sender builds an event and passes it by
 * reference to EventDispatcher, which, as a friend, fills in the target and current target.
 * Listeners read those and may set the two flags, and dispatchEvent turns the prevented flag into
 * its return value. The same object passes through every listener, so a flag set by one is seen by
 * the next.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

// A report delivered to listeners. Subclasses add the data of pointer, key and timer events.
class Event {
  public:
    // Event types the runtime produces.
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view MOUSE_OVER = "mouseOver";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_TAP = "touchTap";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view EXITING = "exiting";
    static constexpr std::string_view NETWORK_CHANGE = "networkChange";
    // The number of fingers on a touch screen changed (rt::App::touchCount()).
    static constexpr std::string_view TOUCH_COUNT = "touchCount";

    // The type is copied into a string the event owns, so the view needs to be valid only during
    // this call.
    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false)
        : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}
    // Being virtual, this makes the class polymorphic, which the dynamic_cast to a listener's own
    // event class in EventDispatcher relies on.
    virtual ~Event() = default;
    // A copy takes over the flags and targets as well: copying a stopped event gives a stopped
    // event.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    // The object the event was dispatched to, and the one whose listeners run now.
    std::shared_ptr<EventDispatcher> target() const { return target_.lock(); }
    // Null before the first dispatch and once the object is gone, so a listener that keeps an
    // event must check it.
    std::shared_ptr<EventDispatcher> currentTarget() const { return currentTarget_.lock(); }

    // Only records the request. EventDispatcher::invokeListeners does not read it, so the current
    // object's remaining listeners still run.
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }
    void preventDefault() {
        // On an event that is not cancelable the call is ignored, and dispatchEvent still returns
        // true.
        if (cancelable_) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }

  private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool stopped_ = false;
    bool prevented_ = false;
    // Weak, so an event stored after its dispatch does not keep display objects alive.
    std::weak_ptr<EventDispatcher> target_;
    std::weak_ptr<EventDispatcher> currentTarget_;
};

// Pointer events carry the stage position and the position in the current target.
class MouseEvent : public Event {
  public:
    // The cancelable flag stays false here, so preventDefault has no effect on a mouse event.
    MouseEvent(std::string_view type, double stageX, double stageY, bool bubbles = true)
        : Event(type, bubbles), stageX(stageX), stageY(stageY) {}
    double stageX;
    double stageY;
};

class TouchEvent : public Event {
  public:
    TouchEvent(std::string_view type, int touchPointID, double stageX, double stageY)
        : Event(type, true), touchPointID(touchPointID), stageX(stageX), stageY(stageY) {}
    int touchPointID;
    double stageX;
    double stageY;
};

class KeyboardEvent : public Event {
  public:
    // Hardware key codes that the game distinguishes.
    static constexpr int BACK = 0x01000016;
    static constexpr int HOME = 0x01000017;
    static constexpr int MENU = 0x01000012;
    static constexpr int SEARCH = 0x0100001F;

    // Bubbles and can be cancelled, unlike the pointer events: a listener's preventDefault makes
    // dispatchEvent return false to the sender.
    KeyboardEvent(std::string_view type, int keyCode, std::string keyName, bool shiftKey = false)
        : Event(type, true, true),
          keyCode(keyCode),
          keyName(std::move(keyName)),
          shiftKey(shiftKey) {}
    int keyCode;
    std::string keyName;
    bool shiftKey;  // Shift was held
};

}  // namespace rt
