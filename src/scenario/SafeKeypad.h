#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "display/Clip.h"

namespace scenario {

// The safe keypad (the art's symbol `scene09`): ten keys `b0` to `b9`, key `bN` standing for the
// value N + 1. Each key has two frames, 1 released and 2 pressed. The values must be entered in the
// order of `code`; a wrong key clears the whole entry.
class SafeKeypad : public rt::Clip {
  public:
    static constexpr int KEYS = 10;

    SafeKeypad();

    // Called once, from the click that solves the keypad. The owning view fills it.
    std::function<void()> onSolve;

    bool solved() const { return solved_; }
    const std::vector<int>& code() const { return code_; }
    // The values entered correctly so far.
    const std::vector<int>& pressed() const { return pressed_; }

    void onClick(rt::Event& event);

  private:
    void frame1();
    std::shared_ptr<rt::Clip> key(unsigned id) const;

    bool solved_ = false;
    std::vector<int> code_{1, 5, 9, 2};
    std::vector<int> pressed_;
    // The keys by id; a key missing from the art stays empty.
    std::array<std::weak_ptr<rt::Clip>, KEYS> keys_;
};

}  // namespace scenario
