/*
 * Checks a key sequence while it is being typed. Each click is compared with the value due at the
 * current entry length, so the entry is at all times a correct beginning of the code. A right key
 * stays shown as pressed, a wrong one empties the entry and releases the keys, and the last right
 * one locks the keypad, unhooks the keys and runs the owner's callback.
 */
#include "scenario/SafeKeypad.h"

#include <string>

#include "base/Log.h"
#include "scenario/PuzzleLog.h"

namespace scenario {

SafeKeypad::SafeKeypad() {
    addFrameScript(1, &SafeKeypad::frame1);
}

void SafeKeypad::frame1() {
    solved_ = false;
    code_ = {1, 5, 9, 2};
    pressed_.clear();
    auto self = std::static_pointer_cast<SafeKeypad>(weak_from_this().lock());
    for (unsigned id = 0; id < KEYS; ++id) {
        auto name = "b" + std::to_string(id);
        auto k = child<rt::Clip>(name);
        keys_[id].reset();
        if (!checkPuzzlePart("scene09", name, k != nullptr, k ? k->totalFrames() : 0, 2)) continue;
        keys_[id] = k;
        k->gotoAndStop(1);
        k->setButtonMode(true);
        k->setMouseChildren(false);
        if (self) k->addEventListener(rt::Event::CLICK, self, &SafeKeypad::onClick);
    }
}

std::shared_ptr<rt::Clip> SafeKeypad::key(unsigned id) const {
    return id < KEYS ? keys_[id].lock() : nullptr;
}

void SafeKeypad::onClick(rt::Event& event) {
    if (solved_) return;
    auto target = event.currentTarget();
    unsigned id = 0;
    while (id < KEYS && key(id) != target) ++id;
    if (id == KEYS) return;

    // With two values entered, index 2 is due, which holds 9, so only b8 passes. The index stays
    // in range because a full entry sets solved_, and that turns later clicks away.
    if (code_[pressed_.size()] == static_cast<int>(id) + 1) {
        pressed_.push_back(static_cast<int>(id) + 1);
        key(id)->gotoAndStop(2);
        if (pressed_.size() < code_.size()) return;
        solved_ = true;
        for (unsigned i = 0; i < KEYS; ++i)
            if (auto k = key(i))
                k->removeEventListener(rt::Event::CLICK, this, &SafeKeypad::onClick);
        game::debugLog("puzzle solved");
        // A copy: the slot may be refilled, or the keypad released, by what it does.
        if (auto solve = onSolve) solve();
        return;
    }
    // The wrong key does not start a new entry.
    pressed_.clear();
    for (unsigned i = 0; i < KEYS; ++i)
        if (auto k = key(i)) k->gotoAndStop(1);
}

}  // namespace scenario
