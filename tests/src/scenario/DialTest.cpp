#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scenario/RadioDial.h"
#include "src/scenario/PuzzleFixture.h"

namespace {

using scenario::RadioDial;
using Digits = RadioDial::Digits;
using Lines = std::vector<std::string>;

const Digits kSolution{5, 0, 7, 3};

// Four digits as the dial draws them, one for each of four numbers of the source.
Digits draw(rt::Random& random) {
    Digits d{};
    for (auto& digit : d) digit = RadioDial::startingDigit(random.next());
    return d;
}

// The first seed from `from` whose first draw is `wanted`.
std::uint64_t seedDrawing(const Digits& wanted, std::uint64_t from = 0) {
    for (std::uint64_t seed = from;; ++seed) {
        rt::Random random(seed);
        if (draw(random) == wanted) return seed;
    }
}

struct DialTest : PuzzleFixture {
    std::shared_ptr<RadioDial> dial;
    int solves = 0;

    void make(std::uint64_t seed) {
        runtime->random().reseed(seed);
        dial = place<RadioDial>("scene08");
        ASSERT_TRUE(dial);
        dial->onSolve = [this] { ++solves; };
    }
    Digits faces() const {
        Digits d{};
        for (int i = 0; i < 4; ++i) d[i] = part(dial, i)->currentFrame() - 1;
        return d;
    }
    // Shows these digits without clicking, as a starting position.
    void show(const Digits& d) {
        for (int i = 0; i < 4; ++i) part(dial, i)->gotoAndStop(d[i] + 1);
    }
    void clickWheel(int index, int times = 1) {
        for (int n = 0; n < times; ++n) click(part(dial, index));
    }
};

TEST_F(DialTest, RedrawsAStartThatIsTheSolution) {
    // A source whose first four numbers draw exactly the solution.
    auto seed = seedDrawing(kSolution);
    rt::Random expected(seed);
    ASSERT_EQ(draw(expected), kSolution);
    auto second = draw(expected);
    ASSERT_NE(second, kSolution);

    make(seed);
    EXPECT_EQ(dial->code(), kSolution);
    EXPECT_EQ(faces(), second);
    EXPECT_FALSE(dial->solved());
    EXPECT_EQ(solves, 0);
    EXPECT_EQ(log.take(), Lines{});
}

TEST(DialDraw, AStartingDigitIsTheNearestWholeNumberToNineR) {
    struct Case {
        double r;
        int digit;
    } cases[] = {
        {0.0, 0},
        {0.05, 0},  // 0.45
        {0.06, 1},  // 0.54
        {0.25, 2},
        {0.5, 5},  // 4.5: a half rounds up
        {0.75, 7},
        {0.94, 8},  // 8.46
        {0.95, 9},  // 8.55
        {std::nextafter(1.0, 0.0), 9},
    };
    for (auto& c : cases) EXPECT_EQ(RadioDial::startingDigit(c.r), c.digit) << "r = " << c.r;
}

TEST_F(DialTest, TheDrawFavoursNoMiddleDigitAndHalvesTheEnds) {
    make(7);
    std::array<int, 10> count{};
    constexpr int kDraws = 3000;
    for (int n = 0; n < kDraws; ++n)
        for (int digit : dial->randomize()) {
            ASSERT_GE(digit, 0);
            ASSERT_LE(digit, 9);
            ++count[static_cast<std::size_t>(digit)];
        }
    // 4 x 3000 digits: 1/18 of them each for 0 and 9, 1/9 for each of 1 to 8.
    const double middle = 4.0 * kDraws / 9;
    for (int digit = 1; digit <= 8; ++digit)
        EXPECT_NEAR(count[static_cast<std::size_t>(digit)], middle, middle * 0.1) << digit;
    EXPECT_NEAR(count[0], middle / 2, middle * 0.08);
    EXPECT_NEAR(count[9], middle / 2, middle * 0.08);
}

TEST_F(DialTest, StartsOnEveryFaceButNeverOnTheSolution) {
    std::array<std::set<int>, 4> seen;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        make(seed);
        auto d = faces();
        EXPECT_NE(d, kSolution);
        EXPECT_FALSE(dial->solved());
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(part(dial, i)->isPlaying());
            seen[i].insert(d[i]);
        }
        runtime->stage().removeChild(*dial);
    }
    // The draw covers the ten faces a click cycles through, and nothing else.
    for (auto& faces : seen) EXPECT_EQ(faces, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(DialTest, ASeededRunRepeatsItsStart) {
    make(42);
    auto first = faces();
    runtime->stage().removeChild(*dial);
    make(42);
    EXPECT_EQ(faces(), first);
}

TEST_F(DialTest, TheFirstClickSolvesOnlyWhenItCompletesTheSolution) {
    // One click short of the solution on the last wheel.
    make(seedDrawing({5, 0, 7, 2}));
    ASSERT_EQ(faces(), (Digits{5, 0, 7, 2}));
    EXPECT_FALSE(dial->solved());
    clickWheel(3);
    EXPECT_TRUE(dial->solved());
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

TEST_F(DialTest, TheSolutionShownWithoutAClickIsJudgedAtTheNextClick) {
    make(1);
    show(kSolution);
    EXPECT_FALSE(dial->solved());
    // A click turns wheel b2 away from 7; the tenth brings it back and solves the dial.
    for (int n = 1; n <= 9; ++n) {
        clickWheel(2);
        EXPECT_FALSE(dial->solved()) << n;
    }
    EXPECT_EQ(faces(), (Digits{5, 0, 6, 3}));
    clickWheel(2);
    EXPECT_EQ(faces(), kSolution);
    EXPECT_TRUE(dial->solved());
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

TEST_F(DialTest, AClickTurnsOneWheelOneFaceAndTenBringItBack) {
    make(1);
    struct Case {
        int wheel, from, after;
    } cases[] = {
        {0, 0, 1}, {0, 4, 5}, {0, 7, 8}, {0, 8, 9}, {0, 9, 0},  // the last face turns to 0
        {1, 8, 9}, {1, 9, 0}, {2, 3, 4}, {3, 9, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("b" + std::to_string(c.wheel) + " from " + std::to_string(c.from));
        // b0 and b1 both off the solution, so turning one wheel can never solve the dial.
        Digits start{1, 2, 0, 0};
        start[c.wheel] = c.from;
        show(start);
        clickWheel(c.wheel);
        auto expected = start;
        expected[c.wheel] = c.after;
        EXPECT_EQ(faces(), expected);
        clickWheel(c.wheel, 9);
        EXPECT_EQ(faces(), start);
        EXPECT_FALSE(part(dial, c.wheel)->isPlaying());
    }
    EXPECT_FALSE(dial->solved());
    EXPECT_EQ(solves, 0);
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(DialTest, AWheelThatStartsOnNineTurnsOnThroughTheCycle) {
    make(seedDrawing({9, 0, 7, 9}));
    ASSERT_EQ(faces(), (Digits{9, 0, 7, 9}));
    EXPECT_EQ(part(dial, 0)->currentFrame(), 10);
    // 9 to 3 on the last wheel, through 0: four clicks.
    clickWheel(3, 4);
    EXPECT_EQ(faces(), (Digits{9, 0, 7, 3}));
    // Round the first wheel to 9 and on to 5: six clicks, the last one solving the dial.
    clickWheel(0, 5);
    EXPECT_EQ(faces(), (Digits{4, 0, 7, 3}));
    EXPECT_FALSE(dial->solved());
    clickWheel(0);
    EXPECT_TRUE(dial->solved());
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

TEST_F(DialTest, ASolvedDialIgnoresClicks) {
    make(seedDrawing({5, 0, 7, 2}));
    clickWheel(3);
    ASSERT_TRUE(dial->solved());
    log.take();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(part(dial, i)->hasListener(rt::Event::CLICK, dial.get(), &RadioDial::onClick));
        clickWheel(i, 3);
    }
    EXPECT_EQ(faces(), kSolution);
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(DialTest, SolvesWithAnEmptySlot) {
    make(seedDrawing({5, 0, 7, 2}));
    dial->onSolve = nullptr;
    clickWheel(3);
    EXPECT_TRUE(dial->solved());
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

TEST_F(DialTest, ASlotThatReleasesTheDialEndsTheClickSafely) {
    make(seedDrawing({5, 0, 7, 2}));
    // As when the solving click leaves the game screen: the dial loses its last owners.
    dial->onSolve = [this] {
        ++solves;
        runtime->stage().removeChild(*dial);
        dial.reset();
    };
    auto wheel = part(dial, 3);
    click(wheel);
    EXPECT_FALSE(dial);
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(wheel->currentFrame(), 4);
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

}  // namespace
