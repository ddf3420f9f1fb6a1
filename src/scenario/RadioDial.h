#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "display/Clip.h"
#include "system/Random.h"

namespace scenario {

// The radio dial (the art's symbol `scene08`): four wheels `b0` to `b3`, one per digit of the
// frequency. A click turns a wheel one face on, from 9 back to 0; the dial is solved once the
// wheels show `code`. A wheel has ten faces, the digits 0 to 9 on frames 1 to 10.
class RadioDial : public rt::Clip {
  public:
    static constexpr int WHEELS = 4;
    static constexpr int FACES = 10;
    using Digits = std::array<int, WHEELS>;

    RadioDial();

    // Called once, from the click that solves the dial. The owning view fills it.
    std::function<void()> onSolve;

    bool solved() const { return solved_; }
    const Digits& code() const { return code_; }

    // A random starting combination from the runtime's random source, one startingDigit per
    // wheel.
    Digits randomize();
    // The digit a wheel starts on for r in [0, 1): the nearest whole number to 9 r, halves
    // rounding up, so 0 to 9 with 0 and 9 half as likely as the others. Every digit drawn is
    // a face that the wheel's clicks come back to.
    static int startingDigit(double r);
    // Shows a random combination that is not the solution.
    void randomizeInitialCode();

    void onClick(rt::Event& event);

  private:
    void frame1();
    std::shared_ptr<rt::Clip> wheel(int index) const;
    double nextRandom();
    void judge();

    bool solved_ = false;
    Digits code_{5, 0, 7, 3};
    // The wheels in the order of the digits; a wheel missing from the art stays empty, and
    // then the dial cannot be solved.
    std::array<std::weak_ptr<rt::Clip>, WHEELS> wheels_;
    // Only for a dial made without a runtime (which gives the seeded source).
    std::optional<rt::Random> ownRandom_;
};

}  // namespace scenario
