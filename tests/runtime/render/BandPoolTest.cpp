#include "render/BandPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct PoolCase {
    int workers;
    int jobs;
};

class BandPoolTest : public ::testing::TestWithParam<PoolCase> {};

// Every job runs exactly once per task, however the jobs and threads compare in number, and a
// task after another finds the pool ready.
TEST_P(BandPoolTest, RunsEveryJobOnceAndReturnsWhenAllAreDone) {
    auto [workers, jobs] = GetParam();
    rt::BandPool pool(workers);
    EXPECT_EQ(pool.workers(), workers);
    for (int task = 0; task < 20; ++task) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(std::max(jobs, 1)));
        pool.run(jobs, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
        for (int i = 0; i < jobs; ++i)
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1)
                << "job " << i << " task " << task;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BandPoolTest,
                         ::testing::Values(PoolCase{0, 5}, PoolCase{1, 1}, PoolCase{3, 2},
                                           PoolCase{3, 40}, PoolCase{5, 0}));

}  // namespace
