/*
 * Shares numbered jobs among the caller and sleeping threads through counters guarded by one
 * mutex. A task is published under the lock, chosen threads are woken, and each participant claims
 * the next index, then runs it unlocked. `next_` counts jobs claimed and `pending_` jobs
 * unfinished, so running out of indices does not yet mean the task is done.
 */
#include "thread/BandPool.h"

#include <algorithm>

namespace rt {

BandPool::BandPool(int workers) : wake_(static_cast<std::size_t>(std::max(workers, 0))) {
    for (int i = 1; i <= workers; ++i) threads_.emplace_back([this, i] { work(i); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    for (auto& w : wake_) w.notify_one();
    for (auto& t : threads_) t.join();
}

void BandPool::runOne(std::unique_lock<std::mutex>& lock, int thread) {
    int i = next_++;
    const auto* job = job_;
    lock.unlock();
    (*job)(i, thread);
    lock.lock();
    if (--pending_ == 0) done_.notify_all();
}

void BandPool::run(int count, const std::function<void(int)>& job, int threads) {
    runOnThreads(
        count, [&job](int i, int) { job(i); }, threads);
}

void BandPool::runOnThreads(int count, const std::function<void(int, int)>& job, int threads) {
    if (count <= 0) return;
    std::unique_lock lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    pending_ = count;
    // No more threads than jobs: the caller takes one, and a woken thread with none to take
    // would only go back to sleep.
    limit_ = std::clamp(std::min(threads, count) - 1, 0, workers());
    lock.unlock();
    // With 7 workers, `threads` 4 and `count` 3, `limit_` is 2: only threads 1 and 2 are woken.
    for (int i = 0; i < limit_; ++i) wake_[static_cast<std::size_t>(i)].notify_one();
    lock.lock();
    while (next_ < count_) runOne(lock, 0);
    // Others may still be inside `job`, which is held by pointer and must outlive them.
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    count_ = next_ = 0;
}

void BandPool::work(int thread) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_[static_cast<std::size_t>(thread - 1)].wait(
            lock, [this, thread] { return stop_ || hasJobFor(thread); });
        if (stop_) return;
        runOne(lock, thread);
    }
}

}  // namespace rt
