/*
 * Checks that a seed fixes the generator's sequence, that values spread from zero up to but not
 * including one, and that reseeding starts over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "system/Random.h"

namespace {

TEST(RandomTest, SeedRepeatsTheSequenceInTheUnitInterval) {
    rt::Random a(42), b(42), c(43);
    std::vector<double> sa, sb, sc;
    for (int i = 0; i < 1000; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    double lo = 1, hi = 0, sum = 0;
    for (double v : sa) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // Spread over the interval, not stuck in a corner of it.
    EXPECT_LT(lo, 0.05);
    EXPECT_GT(hi, 0.95);
    // The mean of 1000 uniform values typically strays by about 0.009, so 0.05 leaves room.
    EXPECT_NEAR(sum / sa.size(), 0.5, 0.05);

    a.reseed(42);
    EXPECT_EQ(a.next(), sa[0]);
    EXPECT_EQ(a.seed(), 42u);
}

}  // namespace
