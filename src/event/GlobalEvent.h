#pragma once

#include <any>
#include <string>
#include <string_view>

#include "event/Event.h"

namespace event {

// The app-wide event record: a type (normally one of the constants), an untyped payload and
// the two flags of a platform event.
class GlobalEvent : public rt::Event {
  public:
    static constexpr std::string_view QUIT = "QUIT";
    static constexpr std::string_view GAME_PAUSED = "game_paused";
    static constexpr std::string_view GAME_RESUME = "game_resume";
    static constexpr std::string_view REMOVE_ADMOB = "remove_admob";
    static constexpr std::string_view SHOW_ADMOB = "SHOW_ADMOB";
    static constexpr std::string_view GAME_DATA = "game_data";
    static constexpr std::string_view VANTOR_GENERAL = "VANTOR_GENERAL";
    static constexpr std::string_view VANTOR_RESET = "VANTOR_RESET";
    static constexpr std::string_view VANTOR_RESTART = "VANTOR_RESTART";
    static constexpr std::string_view VANTOR_LEFT = "VANTOR_LEFT";
    static constexpr std::string_view VANTOR_RIGHT = "VANTOR_RIGHT";
    static constexpr std::string_view VANTOR_UP = "VANTOR_UP";
    static constexpr std::string_view VANTOR_DOWN = "VANTOR_DOWN";

    explicit GlobalEvent(std::string_view type, std::any data = {}, bool bubbles = false,
                         bool cancelable = false)
        : rt::Event(type, bubbles, cancelable), data(std::move(data)) {}

    // A new event with the same type, payload and flags.
    GlobalEvent clone() const { return GlobalEvent(type(), data, bubbles(), cancelable()); }
    // [GlobalEvent type="QUIT" bubbles=false cancelable=false eventPhase=2]
    std::string toString() const;

    std::any data;
};

}  // namespace event
