#include "thread/BandPool.h"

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

// Each job is told its thread (0 for the caller), and a thread runs one job at a time: what a
// job keeps per thread is never shared.
TEST(BandPool, AJobKnowsItsThreadAndNoThreadRunsTwoJobsAtOnce) {
    rt::BandPool pool(3);
    std::vector<std::atomic<int>> busy(4);
    std::atomic<int> clashes{0}, outside{0};
    std::vector<std::atomic<int>> ran(4);
    for (int task = 0; task < 50; ++task)
        pool.runOnThreads(64, [&](int, int thread) {
            if (thread < 0 || thread > 3) {
                outside.fetch_add(1);
                return;
            }
            auto t = static_cast<std::size_t>(thread);
            if (busy[t].fetch_add(1) != 0) clashes.fetch_add(1);
            ran[t].fetch_add(1);
            volatile int spin = 0;
            for (int i = 0; i < 2000; ++i) spin = spin + i;
            busy[t].fetch_sub(1);
        });
    EXPECT_EQ(outside.load(), 0);
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_GT(ran[0].load(), 0) << "the caller takes jobs too";
}

// A task on fewer threads than the pool has runs every job once on those threads only, the
// caller among them; the next task on all of them finds every thread ready.
TEST(BandPool, ATaskOnFewerThreadsRunsOnThoseAlone) {
    rt::BandPool pool(5);
    for (int threads : {1, 2, 4, 6, 100}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(40);
        std::atomic<int> beyond{0};
        pool.runOnThreads(
            40,
            [&](int i, int thread) {
                runs[static_cast<std::size_t>(i)].fetch_add(1);
                if (thread >= threads) beyond.fetch_add(1);
                // Long enough that the woken threads take jobs too.
                volatile int spin = 0;
                for (int k = 0; k < 20000; ++k) spin = spin + k;
            },
            threads);
        int once = 0;
        for (auto& r : runs) once += r.load() == 1;
        EXPECT_EQ(once, 40);
        EXPECT_EQ(beyond.load(), 0);
    }
}

}  // namespace
