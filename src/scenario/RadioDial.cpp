/*
 * Runs a combination puzzle on four wheels. The first-frame script collects the usable wheels,
 * scatters them away from the solution and then makes them clickable; each click turns one wheel
 * and has all four judged. The entry is kept nowhere but in the wheels' current frames, digit d
 * standing on frame d + 1. A match locks the dial, unhooks the wheels and runs the owner's
 * callback.
 */
#include "scenario/RadioDial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime.h"
#include "base/Log.h"
#include "scenario/PuzzleLog.h"

namespace scenario {

namespace {

std::string wheelName(int index) {
    return "b" + std::to_string(index);
}

}  // namespace

RadioDial::RadioDial() {
    addFrameScript(1, &RadioDial::frame1);
}

void RadioDial::frame1() {
    solved_ = false;
    code_ = {5, 0, 7, 3};
    for (int i = 0; i < WHEELS; ++i) {
        auto w = child<rt::Clip>(wheelName(i));
        // Emptied first, so a wheel that fails the check leaves no link from an earlier run of
        // this script.
        wheels_[i].reset();
        if (checkPuzzlePart("scene08", wheelName(i), w != nullptr, w ? w->totalFrames() : 0, FACES))
            wheels_[i] = w;
    }
    randomizeInitialCode();
    auto self = std::static_pointer_cast<RadioDial>(weak_from_this().lock());
    if (!self) return;
    for (int i = 0; i < WHEELS; ++i) {
        auto w = wheel(i);
        if (!w) continue;
        w->setButtonMode(true);
        w->setMouseChildren(false);
        w->addEventListener(rt::Event::CLICK, self, &RadioDial::onClick);
    }
}

std::shared_ptr<rt::Clip> RadioDial::wheel(int index) const {
    return index >= 0 && index < WHEELS ? wheels_[index].lock() : nullptr;
}

double RadioDial::nextRandom() {
    if (auto rt = runtime()) return rt->random().next();
    if (!ownRandom_) ownRandom_.emplace();
    return ownRandom_->next();
}

RadioDial::Digits RadioDial::randomize() {
    Digits digits{};
    for (auto& d : digits) d = startingDigit(nextRandom());
    return digits;
}

// For r = 0.5 the sum is 5.0 and the digit 5; for r = 0.04 it is 0.86 and the digit 0.
int RadioDial::startingDigit(double r) {
    // r < 1, so 9 r + 0.5 stays below 9.5; the bounds only guard a source out of its range.
    return std::clamp(static_cast<int>(std::floor(9 * r + 0.5)), 0, FACES - 1);
}

// Draws again only while all four digits match the solution; single matching digits may stay.
void RadioDial::randomizeInitialCode() {
    auto digits = randomize();
    while (digits == code_) digits = randomize();
    for (int i = 0; i < WHEELS; ++i)
        if (auto w = wheel(i)) w->gotoAndStop(digits[i] + 1);
}

void RadioDial::onClick(rt::Event& event) {
    if (solved_) return;
    std::shared_ptr<rt::Clip> w;
    for (int i = 0; i < WHEELS && !w; ++i)
        if (wheel(i) == event.currentTarget()) w = wheel(i);
    if (!w) return;
    w->gotoAndStop(w->currentFrame() < FACES ? w->currentFrame() + 1 : 1);
    judge();
}

void RadioDial::judge() {
    for (int i = 0; i < WHEELS; ++i) {
        auto w = wheel(i);
        // Solving 5, 0, 7, 3 takes frames 6, 1, 8 and 4.
        if (!w || w->currentFrame() - 1 != code_[i]) return;
    }
    // Set before the callback runs, so a click arriving during it is ignored.
    solved_ = true;
    for (int i = 0; i < WHEELS; ++i)
        if (auto w = wheel(i)) w->removeEventListener(rt::Event::CLICK, this, &RadioDial::onClick);
    game::debugLog("puzzle solved");
    // A copy: the slot may be refilled, or the dial released, by what it does.
    if (auto solve = onSolve) solve();
}

}  // namespace scenario
